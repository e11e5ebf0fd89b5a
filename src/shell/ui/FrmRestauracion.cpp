/*
 * Picks a backup file and checks it before restoring is allowed. Both "Buscar..." and finishing an
 * edit of the path lead to eligo. eligo examines the file with the database password and shows its
 * contents, or the error, in the label. Only a file examined without error enables Restaurar.
 * restauro asks for confirmation and then only accepts; no data is replaced here.
 */
#include "FrmRestauracion.h"

#include "forms/ui/Ayuda.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "store/Error.h"
#include "store/Respaldo.h"
#include "store/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace velda {

FrmRestauracion::FrmRestauracion(const Settings& settings, QWidget* parent) : QDialog(parent), settings_(settings)
{
    setObjectName(QStringLiteral("FrmRestauracion"));
    setWindowTitle(QStringLiteral("Restaurar respaldo"));
    setScreenFrame(this);
    ayuda::asigno(this, ayuda::Tema::Respaldo);

    archivoTxt_ = new QLineEdit(this);
    archivoTxt_->setObjectName(QStringLiteral("txtArchivo"));
    archivoTxt_->setMinimumWidth(420);
    auto* lblArchivo = new QLabel(QStringLiteral("&Respaldo a restaurar:"), this);
    lblArchivo->setBuddy(archivoTxt_);
    buscar_ = new QPushButton(QStringLiteral("&Buscar..."), this);
    buscar_->setObjectName(QStringLiteral("cmdBuscar"));
    contenido_ = new QLabel(QStringLiteral("Elija el respaldo con \"Buscar...\"."), this);
    contenido_->setObjectName(QStringLiteral("lblContenido"));
    contenido_->setWordWrap(true);
    // Room for four lines is reserved, so the dialog does not grow when the description arrives.
    contenido_->setMinimumHeight(contenido_->fontMetrics().lineSpacing() * 4);
    contenido_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* aviso = new QLabel(QStringLiteral("Los datos actuales se reemplazan por los del respaldo; quedan guardados aparte, en la "
                                            "carpeta de la aplicación."),
                             this);
    aviso->setWordWrap(true);

    restaurar_ = new QPushButton(QStringLiteral("Res&taurar"), this);
    restaurar_->setObjectName(QStringLiteral("cmdRestaurar"));
    // Restaurar starts disabled and Cancelar is the default, so Enter cannot restore before a file
    // has been checked.
    restaurar_->setEnabled(false);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("cmdCancelar"));
    cancelar_->setDefault(true);

    vbox({lblArchivo, hbox({{archivoTxt_, 1}, buscar_}), contenido_, aviso, buttonRow({restaurar_, cancelar_})}, this);

    connect(buscar_, &QPushButton::clicked, this, &FrmRestauracion::busco);
    // editingFinished fires on Enter or on focus loss. The comparison with archivo_ avoids
    // examining the same file again, for example right after busco has set the text.
    connect(archivoTxt_, &QLineEdit::editingFinished, this, [this] {
        const QString ruta = QDir::fromNativeSeparators(archivoTxt_->text().trimmed());
        if (ruta != archivo_)
            eligo(ruta);
    });
    connect(restaurar_, &QPushButton::clicked, this, &FrmRestauracion::restauro);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmRestauracion::busco()
{
    // The file dialog starts in the saved backup folder until a file has been chosen, and at that
    // file afterwards.
    const QString desde = archivo_.isEmpty() ? settings_.respaldo().carpeta : archivo_;
    const QString elegido = QFileDialog::getOpenFileName(
        this, QStringLiteral("Restaurar respaldo"), desde,
        QStringLiteral("Respaldos de VELDA (VELDA-respaldo-*.db);;Bases de datos (*.db);;Todos los archivos (*)"));
    if (!elegido.isEmpty())
        eligo(elegido);
}

void FrmRestauracion::eligo(const QString& archivo)
{
    archivo_ = archivo;
    archivoTxt_->setText(QDir::toNativeSeparators(archivo));
    // Restaurar is disabled first, so an empty or failing choice leaves it off.
    restaurar_->setEnabled(false);
    if (archivo.isEmpty()) {
        contenido_->clear();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Any Error from reading the password, examining the file or describing it is shown in the
        // label instead of a message box.
        const QString texto = textoContenido(examinoRespaldo(archivo, settings_.databasePassword()));
        contenido_->setText(QStringLiteral("Respaldo %1.").arg(texto));
        restaurar_->setEnabled(true);
        // After a good file, the default button moves to Restaurar.
        restaurar_->setDefault(true);
    } catch (const Error& e) {
        contenido_->setText(e.message());
    }
    // The cursor is restored on both paths, because the Error is caught above.
    QApplication::restoreOverrideCursor();
}

void FrmRestauracion::restauro()
{
    // The dialog accepts only after confirmation; answering no leaves it open with the same file
    // chosen.
    if (!msg::confirm(this,
                      QStringLiteral("Los datos actuales se reemplazarán por los del respaldo elegido; quedarán guardados aparte en la "
                                     "carpeta de la aplicación.\r\n¿Desea restaurar el respaldo?"),
                      QStringLiteral("Restaurar respaldo")))
        return;
    accept();
}

} // namespace velda
