#pragma once

#include <QPair>
#include <QStringList>
#include <vector>

#include "ui/StandardDialogs.h"

// Answers the desktop's dialogs for one test: file dialogs take the queued
// answers in turn ("" is a cancel, and so is an empty queue); every question
// and every message is recorded.
class DialogAnswers {
 public:
  DialogAnswers() {
    ui::AnswerFileDialogsWith([this](const ui::FileQuestion& q) {
      questions.push_back(q);
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    ui::WatchInformationWith([this](const QString& title, const QString& text) { messages.append({title, text}); });
  }
  ~DialogAnswers() {
    ui::AnswerFileDialogsWith({});
    ui::WatchInformationWith({});
  }
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  QStringList answers;
  std::vector<ui::FileQuestion> questions;
  QList<QPair<QString, QString>> messages;  // title, text
};
