/*
 * Sets up and runs a backup of the application data. The constructor loads the saved backup
 * preferences into the folder box, the keep count and the three closing options. respaldo reads
 * them back and saves them before anything else. It then calls velda::respaldo with the database
 * password and routes each reported step and percentage into the label and the progress bar
 * through TrabajoLargo. On success it keeps the written file in archivo_, reports it and accepts;
 * on any Error it shows the message and the dialog stays open.
 */
#include "FrmRespaldo.h"

#include "forms/ui/Ayuda.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "forms/ui/TrabajoLargo.h"
#include "shell/Session.h"
#include "store/Respaldo.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace velda {

FrmRespaldo::FrmRespaldo(Session& session, QWidget* parent) : QDialog(parent), session_(session)
{
    setObjectName(QStringLiteral("FrmRespaldo"));
    setWindowTitle(QStringLiteral("Respaldar datos"));
    setScreenFrame(this);
    ayuda::asigno(this, ayuda::Tema::Respaldo);
    const PreferenciasRespaldo p = session_.settings.respaldo();

    carpeta_ = new QLineEdit(QDir::toNativeSeparators(p.carpeta), this);
    carpeta_->setObjectName(QStringLiteral("txtCarpeta"));
    carpeta_->setMinimumWidth(360);
    auto* lblCarpeta = new QLabel(QStringLiteral("&Carpeta de los respaldos:"), this);
    lblCarpeta->setBuddy(carpeta_);
    cambiar_ = new QPushButton(QStringLiteral("Ca&mbiar..."), this);
    cambiar_->setObjectName(QStringLiteral("cmdCambiar"));

    conservar_ = new QSpinBox(this);
    conservar_->setObjectName(QStringLiteral("spnConservar"));
    // The range is 1 to 999, and setValue clamps a stored value outside it into the range.
    conservar_->setRange(1, 999);
    conservar_->setValue(p.conservar);
    auto* lblConservar = new QLabel(QStringLiteral("Respaldos que se &conservan en la carpeta:"), this);
    lblConservar->setBuddy(conservar_);

    auto* grupo = new QGroupBox(QStringLiteral("Al salir del sistema"), this);
    alCerrar_[0] = new QRadioButton(QStringLiteral("&No respaldar"), grupo);
    alCerrar_[1] = new QRadioButton(QStringLiteral("&Preguntar, si no se respaldó en el día"), grupo);
    alCerrar_[2] = new QRadioButton(QStringLiteral("Respaldar &siempre"), grupo);
    for (int i = 0; i < 3; ++i)
        alCerrar_[i]->setObjectName(QStringLiteral("optAlCerrar%1").arg(i));
    // The enum's numeric value selects the button, so values 0, 1 and 2 must keep the order of the
    // three buttons above; respaldo maps them back the same way.
    alCerrar_[int(p.alCerrar)]->setChecked(true);
    vbox({alCerrar_[0], alCerrar_[1], alCerrar_[2]}, grupo);

    paso_ = new QLabel(this);
    // The step label and the bar stay hidden until a backup runs.
    paso_->hide();
    barra_ = new QProgressBar(this);
    barra_->hide();

    respaldar_ = new QPushButton(QStringLiteral("&Respaldar"), this);
    respaldar_->setObjectName(QStringLiteral("cmdRespaldar"));
    respaldar_->setDefault(true);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("cmdCancelar"));

    // The stretching empty widget keeps the spin box at its natural width, next to its label.
    vbox({lblCarpeta, hbox({{carpeta_, 1}, cambiar_}), hbox({lblConservar, conservar_, {new QWidget(this), 1}}), grupo, paso_, barra_,
          buttonRow({respaldar_, cancelar_})},
         this);

    connect(cambiar_, &QPushButton::clicked, this, &FrmRespaldo::cambioCarpeta);
    connect(respaldar_, &QPushButton::clicked, this, &FrmRespaldo::respaldo);
    connect(cancelar_, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmRespaldo::cambioCarpeta()
{
    const QString elegida = QFileDialog::getExistingDirectory(this, QStringLiteral("Carpeta de los respaldos"), carpeta_->text());
    // A cancelled folder dialog returns empty and leaves the box as it was.
    if (!elegida.isEmpty())
        carpeta_->setText(QDir::toNativeSeparators(elegida));
}

void FrmRespaldo::respaldo()
{
    // The box shows native separators, so they are converted back; a blank entry trims to empty
    // and is refused.
    const QString carpeta = QDir::fromNativeSeparators(carpeta_->text().trimmed());
    if (carpeta.isEmpty()) {
        msg::showError(this, QStringLiteral("Indique la carpeta de los respaldos."), carpeta_);
        return;
    }
    PreferenciasRespaldo p;
    // A relative folder is resolved against the current directory, so the saved preference is
    // always absolute.
    p.carpeta = QDir(carpeta).absolutePath();
    p.conservar = conservar_->value();
    for (int i = 0; i < 3; ++i)
        if (alCerrar_[i]->isChecked())
            p.alCerrar = RespaldoAlCerrar(i);
    try {
        // The preferences are saved first, so they are kept even when reading the password or the
        // backup itself fails.
        session_.settings.guardoRespaldo(p);
        const QString clave = session_.settings.databasePassword();
        paso_->show();
        // The TrabajoLargo drives barra_ for the length of the backup call; each callback passes
        // the percentage out of 100, so 40 becomes progreso(40, 100).
        TrabajoLargo trabajo(barra_);
        const auto progreso = trabajo.progreso();
        archivo_ = velda::respaldo(session_.db.aplicacion, p.carpeta, p.conservar, clave, [&](const QString& paso, int porciento) {
            paso_->setText(paso);
            progreso(porciento, 100);
        });
    } catch (const Error& e) {
        paso_->hide();
        msg::showError(this, e.message());
        return;
    }
    // The step label is hidden again on both the success and the failure path.
    paso_->hide();
    msg::showInfo(this, QStringLiteral("Los datos se respaldaron en %1.").arg(QDir::toNativeSeparators(archivo_)));
    accept();
}

} // namespace velda
