#pragma once

#include "shell/Agentes.h"
#include "store/Settings.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velda {

// The start window of a run without a CUIT (the desktop's menu entry): the
// agents this installation holds data of, named from the host's taxpayer file,
// and a box for another agent's CUIT, checked against that file. The one chosen
// is remembered for the next start. Without the host's files it says how to
// make them, and "Reintentar" looks again.
class FrmAgentes : public QDialog {
    Q_OBJECT
public:
    FrmAgentes(const AppPaths& paths, const Settings& ajustes, QWidget* parent = nullptr);

    // The command line to start with, as the host would pass it; empty until accepted.
    QString linea() const { return linea_; }

    QTreeWidget* lista() const { return lstAgentes_; }
    QLineEdit* otro() const { return txtCuit_; }
    QPushButton* cmdIngresar() const { return cmdIngresar_; }
    QLabel* aviso() const { return lblAviso_; }

private:
    void cargo();
    void muestroOtro();
    void ingreso();

    AppPaths paths_;
    const Settings& ajustes_;
    QLabel* lblAviso_;
    QTreeWidget* lstAgentes_;
    QLineEdit* txtCuit_;
    QLabel* lblOtro_;
    QPushButton* cmdIngresar_;
    QPushButton* cmdReintentar_;
    QString linea_;
};

} // namespace velda
