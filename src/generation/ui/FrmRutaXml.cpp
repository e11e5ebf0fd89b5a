/*
 * Runs a modal folder chooser with three parts: a tree that shows only directories, a read-only
 * line with the chosen path, and Accept/Cancel buttons. The chosen path lives in ruta_. While
 * siguiendo_ holds, setRuta and the directoryLoaded handler move the tree to that path. The tree's
 * currentChanged handler writes the user's picks back into ruta_ and the text line. aceptar asks
 * before overwriting earlier archives, stores the folder in the settings and closes the dialog.
 * pregunto wraps construction, exec and the reading of the results.
 */
#include "FrmRutaXml.h"

#include "forms/ui/Ayuda.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "generation/Presentacion.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace velda {

FrmRutaXml::FrmRutaXml(const Settings& ajustes, QWidget* parent) : QDialog(parent), ajustes_(ajustes)
{
    setWindowTitle(QStringLiteral("Seleccione destino"));
    ayuda::asigno(this, ayuda::Tema::Destino);
    setScreenFrame(this);
    setObjectName(QStringLiteral("FrmRutaXml"));

    modelo_ = new QFileSystemModel(this);
    // Only directories are listed, without the "." and ".." entries. The empty root path makes the
    // model start from the file system's root.
    modelo_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    modelo_->setRootPath(QString());
    arbol_ = new QTreeView(this);
    arbol_->setObjectName(QStringLiteral("dirCarpeta"));
    arbol_->setModel(modelo_);
    // Only the name column stays visible: the model's other columns are hidden and the header goes
    // with them.
    for (int c = 1; c < modelo_->columnCount(); ++c)
        arbol_->hideColumn(c);
    arbol_->header()->hide();
    auto* lblCarpeta = new QLabel(QStringLiteral("Seleccione el destino del documento:"), this);
    lblCarpeta->setBuddy(arbol_);

    // The whole path of the folder chosen, as the success message will give it.
    txtRuta_ = new QLineEdit(this);
    txtRuta_->setObjectName(QStringLiteral("txtRuta"));
    soloLectura(txtRuta_);
    // Click-only focus keeps the line out of the Tab order, so Tab moves between the tree and the
    // buttons.
    txtRuta_->setFocusPolicy(Qt::ClickFocus);

    acep_ = toolButton(this, QStringLiteral("Acep"), QStringLiteral("Aceptar"));
    canc_ = toolButton(this, QStringLiteral("Canc"), QStringLiteral("Cancelar"));
    vbox({lblCarpeta, {arbol_, 1}, txtRuta_, buttonRow({acep_, canc_})}, this);
    resize(420, 420);

    // The model reads folders in the background: each folder on the way to the
    // chosen one appears only once read, and only then can it be opened and shown.
    connect(modelo_, &QFileSystemModel::directoryLoaded, this, [this](const QString& carpeta) {
        const QString c = QDir::cleanPath(carpeta);
        // A loaded folder counts when it is ruta_ itself or one of its ancestors. Adding the
        // separator before startsWith keeps "C:/Doc" from matching "C:/Documents". A root such as
        // "C:/" already ends in one, so it is used as it is.
        if (siguiendo_ && (ruta_ == c || ruta_.startsWith(c.endsWith(u'/') ? c : c + u'/')))
            muestroCarpeta();
    });
    connect(arbol_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& i) {
        // moviendo_ is set only while muestroCarpeta moves the tree, so the dialog's own moves
        // never stop the following.
        if (!moviendo_)
            siguiendo_ = false; // the user chose: the tree is theirs now
        if (i.isValid())
            ruta_ = QDir::cleanPath(modelo_->filePath(i)); // cleanPath drops a trailing separator
        txtRuta_->setText(QDir::toNativeSeparators(ruta_));
    });
    connect(acep_, &QToolButton::clicked, this, &FrmRutaXml::aceptar);
    connect(canc_, &QToolButton::clicked, this, [this] {
        aceptado_ = false;
        reject(); // Esc comes here too
    });

    // This runs after every connection is in place, so the first move's currentChanged also fills
    // txtRuta_.
    setRuta(ajustes_.carpetaPara(Settings::Archivos::Presentaciones));
}

bool FrmRutaXml::pregunto(QWidget* parent, const Settings& ajustes, const QString& prefijo, QString& ruta, bool& sobreescribir)
{
    FrmRutaXml dlg(ajustes, parent);
    dlg.DevolverNombreXML(prefijo);
    // The exec result is not used. aceptado_ is set only by aceptar, so closing from the title bar
    // returns false.
    dlg.exec();
    if (!dlg.CerroAceptando())
        return false;
    ruta = dlg.DevolverRuta();
    sobreescribir = dlg.sobreescribir();
    return true;
}

void FrmRutaXml::setRuta(const QString& ruta)
{
    // Cleaning the path makes it comparable with the cleaned paths the directoryLoaded handler
    // receives.
    ruta_ = QDir::cleanPath(ruta);
    txtRuta_->setText(QDir::toNativeSeparators(ruta_));
    siguiendo_ = true;
    muestroCarpeta();
}

void FrmRutaXml::muestroCarpeta()
{
    const QModelIndex i = modelo_->index(ruta_);
    // The index is invalid until the model has read the folder (or if the folder doesn't exist).
    // Returning here leaves the move to a later directoryLoaded call.
    if (!i.isValid())
        return;
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
        arbol_->expand(p);
    const QString elegida = ruta_;
    moviendo_ = true;
    arbol_->setCurrentIndex(i); // reports the folder it was given, unchanged
    moviendo_ = false;
    // The currentChanged handler rewrites ruta_ from the model's filePath. Restoring it keeps the
    // path exactly as it was asked for.
    ruta_ = elegida;
    arbol_->scrollTo(i, QAbstractItemView::PositionAtCenter);
}

void FrmRutaXml::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The move is repeated once the dialog is visible, so the centring scroll uses the tree's
    // shown size.
    if (siguiendo_)
        muestroCarpeta();
    arbol_->setFocus();
}

void FrmRutaXml::keyPressEvent(QKeyEvent* e)
{
    // Return, or Enter with only the keypad modifier, accepts directly. Any other modifier falls
    // through to QDialog's own handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        aceptar();
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmRutaXml::aceptar()
{
    sobreescribir_ = false;
    // A non-empty result from archivosPrevios for this folder and prefijo_ means a confirmation is
    // needed first.
    if (!archivosPrevios(ruta_, prefijo_).isEmpty()) {
        if (!msg::confirm(this, presentacion::kYaGenerado + QStringLiteral("\r¿Desea sobreescribirlo?"), msg::kAtencion))
            return;
        sobreescribir_ = true;
    }
    aceptado_ = true;
    // The folder is remembered only on acceptance. Cancelling leaves the settings as they were.
    ajustes_.usoCarpeta(Settings::Archivos::Presentaciones, ruta_);
    accept();
}

} // namespace velda
