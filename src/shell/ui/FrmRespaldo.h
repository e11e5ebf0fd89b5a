#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace velda {

struct Session;

// "Respaldar datos": where the backups go, how many the folder keeps and what
// to do at closing (remembered in the settings), and the backup itself.
class FrmRespaldo : public QDialog {
    Q_OBJECT
public:
    explicit FrmRespaldo(Session& session, QWidget* parent = nullptr);

    QLineEdit* txtCarpeta() const { return carpeta_; }
    QSpinBox* spnConservar() const { return conservar_; }
    QRadioButton* optAlCerrar(int i) const { return alCerrar_[i]; }
    QPushButton* cmdRespaldar() const { return respaldar_; }
    QPushButton* cmdCancelar() const { return cancelar_; }
    // The backup written by the last "Respaldar"; empty until one is.
    const QString& archivo() const { return archivo_; }

private:
    void cambioCarpeta();
    void respaldo();

    Session& session_;
    QLineEdit* carpeta_;
    QPushButton* cambiar_;
    QSpinBox* conservar_;
    QRadioButton* alCerrar_[3];
    QLabel* paso_;
    QProgressBar* barra_;
    QPushButton* respaldar_;
    QPushButton* cancelar_;
    QString archivo_;
};

} // namespace velda
