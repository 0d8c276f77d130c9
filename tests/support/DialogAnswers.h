#pragma once

#include <QPair>
#include <QStringList>
#include <QUrl>
#include <vector>

#include "ui/StandardDialogs.h"

// Answers the desktop's dialogs for one test: file dialogs take the queued
// answers in turn ("" is a cancel, and so is an empty queue); every question,
// every message and every address handed to the desktop is recorded.
class DialogAnswers {
 public:
  DialogAnswers() {
    ui::AnswerFileDialogsWith([this](const ui::FileQuestion& q) {
      questions.push_back(q);
      return answers.isEmpty() ? QString() : answers.takeFirst();
    });
    ui::WatchInformationWith([this](const QString& title, const QString& text) { messages.append({title, text}); });
    ui::WatchDesktopOpensWith([this](const QUrl& url) { desktopOpens.append(url); });
  }
  ~DialogAnswers() {
    ui::AnswerFileDialogsWith({});
    ui::WatchInformationWith({});
    ui::WatchDesktopOpensWith({});
  }
  DialogAnswers(const DialogAnswers&) = delete;
  DialogAnswers& operator=(const DialogAnswers&) = delete;

  QStringList answers;
  std::vector<ui::FileQuestion> questions;
  QList<QPair<QString, QString>> messages;  // title, text
  QList<QUrl> desktopOpens;                 // what the desktop was asked to open
};
