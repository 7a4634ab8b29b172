#include "Messages.h"

#include "Strings.h"

QString FmtMessage(MessageId id, const QString& argument) { return FmtMessage(id, {argument}); }

QString FmtMessage(MessageId id, std::initializer_list<QString> arguments) {
  // Names are put in as text, never used as a format: the search for the
  // next %s starts after the name just put in.
  QString text = QString::fromUtf8(LoadStr(id));
  qsizetype from = 0;
  for (const QString& argument : arguments) {
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    if (at < 0)
      break;
    text.replace(at, 2, argument);
    from = at + argument.size();
  }
  return text;
}

QString CaptionFor(const QString& fileName, const QString& baseCaption) {
  if (fileName.isEmpty())
    return baseCaption;
  const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
  return fileName.mid(slash + 1) + QStringLiteral(" - ") + baseCaption;
}
