#pragma once
// Long work over the document (Find, Replace All, Find all, counting the
// differences, hashing) shows its progress the same way: nothing for a third
// of a second, then a box with its progress and a Cancel button.

#include "Strings.h"

#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QWidget;

// The box, application-modal, from 0 to 1000: titleId names the work,
// textId says what is being done.
std::unique_ptr<QProgressDialog> ProgressBox(QWidget* parent, MessageId titleId, MessageId textId);

// Runs step on this thread until it says it is done. The window repaints
// between slices; no key or click reaches the document, which must not
// change meanwhile, until the box shows; share is the part done (0 to 1).
// False when the user cancelled.
bool RunSliced(QWidget* parent, MessageId titleId, MessageId textId, const std::function<bool()>& step,
               const std::function<double()>& share);

// Tests show the progress at once; a negative delay restores the usual
// third of a second.
void SetSearchProgressDelayMs(int ms);
// The delay before a long piece of work shows its progress.
int SearchProgressDelayMs();
