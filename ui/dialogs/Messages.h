#pragma once
// Message texts with names put in, and the window caption.

#include "Strings.h"

#include <QString>
#include <initializer_list>

// The message text of id with the arguments put in for its %s, in order.
QString FmtMessage(MessageId id, const QString& argument = {});
QString FmtMessage(MessageId id, std::initializer_list<QString> arguments);

// The window caption for a file name: "name - Kelvane", or "Kelvane" alone.
QString CaptionFor(const QString& fileName, const QString& baseCaption);
