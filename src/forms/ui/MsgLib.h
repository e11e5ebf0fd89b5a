#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace velda::msg {

enum class Kind { Error, Warning, Info, Question, Plain };

// The title of every question that deletes or overwrites.
inline const QString kAtencion = QStringLiteral("ATENCION !!!");

// Every message box of the system goes through here, so that a screen never
// builds its own and tests can answer them.
void showError(QWidget* parent, const QString& text, QWidget* focusAfter = nullptr);
void showWarning(QWidget* parent, const QString& text, QWidget* focusAfter = nullptr, const QString& title = {});
void showInfo(QWidget* parent, const QString& text, QWidget* focusAfter = nullptr, const QString& title = {});
// Yes/No; true on Yes.
bool confirm(QWidget* parent, const QString& text, const QString& title, bool defaultYes = false);
// A plain box with an OK button and the given title ("Aviso", "Atención", "" ...).
void plain(QWidget* parent, const QString& text, const QString& title = {});

// Tests (and headless runs) plug a sink that receives each message instead of a
// box; its return value answers questions (true = Yes).
using Sink = std::function<bool(Kind kind, const QString& text, const QString& title)>;
void setSink(Sink sink);

} // namespace velda::msg
