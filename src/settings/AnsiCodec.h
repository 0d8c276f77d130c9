#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace settings {

// Text of the settings file is in the Chinese ANSI code page. GB18030 is
// written: it is byte-for-byte GBK for every character GBK has and can still
// store the rest, so a Linux path with any character survives a round trip.

// Unicode text to GB18030 bytes. Never fails: an unpaired surrogate becomes '?'.
QByteArray toAnsi(const QString& text);

// GBK/GB18030 bytes to Unicode text. An incomplete character at the end (a
// value cut in the middle of a character) is dropped; other undecodable
// bytes become U+FFFD, except the code page 936 euro sign 0x80.
QString fromAnsi(QByteArrayView bytes);

}  // namespace settings
