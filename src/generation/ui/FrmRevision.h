#pragma once

#include "generation/Revision.h"
#include "store/Settings.h"

#include <QDialog>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velda {

// The problems the check found in a declaration, instead of its presentation:
// the list, with the summary at its foot, and a button that saves it as text.
// When every problem is an amount to round, a button agrees to present them
// rounded: the dialog is then accepted; closing it rejects.
class FrmRevision : public QDialog {
    Q_OBJECT
public:
    // The save dialog starts where lists were last kept (`ajustes`; without
    // them, in the user's documents folder).
    FrmRevision(const revision::Revision& r, const Settings& ajustes, QWidget* parent = nullptr);

    // Where the list is saved; by default the save dialog. Empty: not saved.
    std::function<QString()> eligoDestino;

    QPlainTextEdit* txtProblemas() const { return txtProblemas_; }
    QPushButton* cmdGuardar() const { return cmdGuardar_; }
    QPushButton* cmdCerrar() const { return cmdCerrar_; }
    QPushButton* cmdRedondear() const { return cmdRedondear_; }

private:
    void guardo();

    QString texto_; // as saved: CR LF line ends
    QPlainTextEdit* txtProblemas_;
    QPushButton* cmdGuardar_;
    QPushButton* cmdCerrar_;
    QPushButton* cmdRedondear_;
};

} // namespace velda
