/*
 * The dialog that shows the problems the check found in a declaration. It keeps the text it was
 * given in texto_ for saving, and shows a copy with LF line ends and the ends trimmed. The
 * rounding button is shown only when every problem is a rounding, and it accepts the dialog;
 * Cerrar rejects it. Guardar asks eligoDestino for a path and writes texto_ there through
 * importacion::guardoLog.
 */
#include "FrmRevision.h"

#include "forms/ui/Ayuda.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "import/Importacion.h"
#include "store/Error.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace velda {

FrmRevision::FrmRevision(const revision::Revision& r, const Settings& ajustes, QWidget* parent) : QDialog(parent), texto_(r.texto())
{
    setObjectName(QStringLiteral("FrmRevision"));
    setWindowTitle(QStringLiteral("Revisión de la Declaración Jurada"));
    ayuda::asigno(this, ayuda::Tema::RevisarExportar);
    setScreenFrame(this);
    // The default captures ajustes by reference, so the settings must outlive the dialog.
    eligoDestino = [this, &ajustes] {
        return guardoComo(this, ajustes, Settings::Archivos::Listados, QStringLiteral("Guardar lista de problemas"),
                          QStringLiteral("Archivos de texto (*.txt)"), QStringLiteral("txt"),
                          QStringLiteral("Problemas de la declaración.txt"));
    };

    // The message names the rounding case, which the rounding button can settle, apart from all
    // other problems.
    auto* aviso = new QLabel(r.soloRedondeos() ? QStringLiteral("Hay importes guardados con más de un decimal. La presentación los "
                                                                "lleva redondeados a uno: confírmelo, o corríjalos y vuelva a "
                                                                "generarla.")
                                               : QStringLiteral("La declaración tiene problemas y no se generó. Corríjalos y vuelva "
                                                                "a generarla."),
                             this);
    aviso->setWordWrap(true);
    txtProblemas_ = new QPlainTextEdit(this);
    txtProblemas_->setObjectName(QStringLiteral("txtProblemas"));
    txtProblemas_->setReadOnly(true);
    txtProblemas_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString lista = texto_;
    // The display copy loses CR so the list shows without stray line-end characters, while texto_
    // keeps CR LF for the file.
    lista.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtProblemas_->setPlainText(lista.trimmed());
    aviso->setBuddy(txtProblemas_);

    cmdGuardar_ = new QPushButton(QStringLiteral("&Guardar lista"), this);
    cmdGuardar_->setObjectName(QStringLiteral("cmdGuardar"));
    // With autoDefault off, Enter reaches Cerrar, the default button, rather than saving or
    // rounding.
    cmdGuardar_->setAutoDefault(false);
    cmdCerrar_ = new QPushButton(QStringLiteral("&Cerrar"), this);
    cmdCerrar_->setObjectName(QStringLiteral("cmdCerrar"));
    cmdCerrar_->setDefault(true);
    cmdRedondear_ = new QPushButton(QStringLiteral("Generar con importes &redondeados"), this);
    cmdRedondear_->setObjectName(QStringLiteral("cmdRedondear"));
    cmdRedondear_->setAutoDefault(false);
    // Shown only in the rounding case, so this dialog can be accepted only then.
    cmdRedondear_->setVisible(r.soloRedondeos());

    vbox({aviso, {txtProblemas_, 1}, buttonRow({cmdRedondear_, cmdGuardar_, cmdCerrar_})}, this);
    resize(820, 380);

    connect(cmdGuardar_, &QPushButton::clicked, this, &FrmRevision::guardo);
    connect(cmdCerrar_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdRedondear_, &QPushButton::clicked, this, &QDialog::accept);
}

void FrmRevision::guardo()
{
    // An empty or missing eligoDestino is taken as a cancelled save.
    const QString ruta = eligoDestino ? eligoDestino() : QString();
    if (ruta.isEmpty())
        return;
    try {
        importacion::guardoLog(ruta, texto_);
    } catch (const Error& e) {
        msg::showError(this, e.message()); // nothing of it was left
    }
}

} // namespace velda
