#pragma once

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QTextBrowser;
class QToolButton;

namespace velda {

class CMsgIni;
class Database;

// A title drawn twice, grey and dark blue slightly up and left, with two rules under it.
class TituloSombreado : public QWidget {
    Q_OBJECT
public:
    explicit TituloSombreado(QWidget* parent = nullptr);
    void setText(const QString& t);
    QString text() const { return texto_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString texto_;
};

// The welcome screen: the first row of MsgConfig, and the choice not to show it again.
class FrmInicioMensaje : public QDialog {
    Q_OBJECT
public:
    explicit FrmInicioMensaje(Database& sistema, QWidget* parent = nullptr);
    ~FrmInicioMensaje() override;

    QCheckBox* chkNoMostrar() const { return chkNoMostrar_; }
    QToolButton* cmdSalir() const { return cmdSalir_; }
    QToolButton* cmdAyuda() const { return cmdAyuda_; }
    QString titulo() const;
    QString mensaje() const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void salir();
    void verAyuda();

    std::unique_ptr<CMsgIni> msg_;
    TituloSombreado* titulo_;
    QTextBrowser* txtMensaje_;
    QCheckBox* chkNoMostrar_;
    QToolButton* cmdAyuda_;
    QToolButton* cmdSalir_;
};

} // namespace velda
