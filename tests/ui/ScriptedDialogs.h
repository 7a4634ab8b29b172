#pragma once
// Answers the program's modal questions from a script and records them.

#include "Dialogs.h"

#include <QStringList>
#include <deque>
#include <stdexcept>

struct AskedBox {
  BoxKind Kind;
  BoxButtons Buttons;
  QString Text;
};

class ScriptedDialogs : public Dialogs {
public:
  ScriptedDialogs() { SetDialogs(this); }
  ~ScriptedDialogs() override { SetDialogs(nullptr); }

  std::deque<Answer> Answers; // for the questions, in order; an OK box takes none
  QStringList FileNames;      // for file dialogs, in order; a null string cancels
  QList<AskedBox> Boxes;
  QStringList Proposals; // what each file dialog proposed
  QStringList Captions;  // each save dialog's caption; null for the dialog's own

  Answer MessageBox(QWidget*, BoxKind kind, BoxButtons buttons, const QString& text) override {
    Boxes.append({kind, buttons, text});
    if (buttons == BoxButtons::Ok)
      return Answer::Ok;
    if (Answers.empty())
      return Answer::Cancel;
    const Answer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
  std::optional<QString> OpenFileName(QWidget*, const QString& proposal) override { return Next(proposal); }
  std::optional<QString> SaveFileName(QWidget*, const QString& proposal, const QString& caption) override {
    Captions.append(caption);
    return Next(proposal);
  }

private:
  std::optional<QString> Next(const QString& proposal) {
    Proposals.append(proposal);
    if (FileNames.empty())
      return std::nullopt;
    const QString name = FileNames.takeFirst();
    if (name.isNull())
      return std::nullopt;
    return name;
  }
};
