/*
 * The screen of the agent's general data: one tab shows the CUIT, business name and activity
 * choice, the other the signer's data. The load step reads the document types and characters from
 * the system database, then muestroAgente and muestroFirmante fill the fields from the stored
 * agent row, and completo shows either the button to the declarations list or the reminder frame.
 * Buttons follow the mode through applyMode: 10 after load, save or cancel, and 1 after
 * "Modificar". "Aceptar" validates and saves through guardo and then reloads everything;
 * "Cancelar" reloads without saving. controlCuit_, updated whenever the document type changes,
 * decides which of the two number entries holds the document number.
 */
#include "FrmDatosAI.h"

#include "FrmListaDDJJ.h"
#include "declarations/Agente.h"
#include "forms/General.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/Entries.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "printing/Pedidos.h"
#include "shell/Session.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {
const QString kTagModificar = QStringLiteral(";ACC=M;VISIBLE=%10%4%;ENABLED=%10%4%;");
// Put back onto the Imp button at each muestroFirmante call, replacing the tag it got at
// construction.
const QString kTagImp = QStringLiteral(";ACC=I;VISIBLE=999;ENABLED=10;");
const QString kImportante = QStringLiteral("Debe completar los datos del firmante para poder realizar la liquidación");

// A framed label whose text can be selected with the mouse but not edited, for the agent's fixed
// values.
QLabel* valorFijo(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setMinimumHeight(24);
    return l;
}
} // namespace

FrmDatosAI::FrmDatosAI(Session& session, WorkScreens screens, QWidget* parent)
    : QWidget(parent), session_(session), screens_(std::move(screens))
{
    setObjectName(QStringLiteral("FrmDatosAI"));
    setWindowTitle(QStringLiteral("Datos generales") + QStringLiteral(" C.U.I.T. ") + session_.agent.lineaComando);
    setWindowIcon(iconoLista());

    tabs_ = new QTabWidget(this);

    // "Agente de Información"
    auto* agente = new QWidget(tabs_);
    auto* fraCuit = new QGroupBox(QStringLiteral("C.U.I.T."), agente);
    lblCuit_ = valorFijo(fraCuit);
    lblCuit_->setObjectName(QStringLiteral("lblCuit"));
    (new QVBoxLayout(fraCuit))->addWidget(lblCuit_);
    auto* fraRazon = new QGroupBox(QStringLiteral("Razón Social "), agente);
    lblRazonSocial_ = valorFijo(fraRazon);
    lblRazonSocial_->setObjectName(QStringLiteral("lblRazonSocial"));
    (new QVBoxLayout(fraRazon))->addWidget(lblRazonSocial_);
    auto* fraActividad = new QGroupBox(agente);
    fraActividad->setObjectName(QStringLiteral("fraActividad"));
    optCorralones_ = new QRadioButton(QStringLiteral("Corralones"), fraActividad);
    optCorralones_->setObjectName(QStringLiteral("optCorralones"));
    setTag(optCorralones_, QStringLiteral(";ENABLED=1;DTA=datos;DEF=0;"));
    optEmpresas_ = new QRadioButton(QStringLiteral("Empresas Constructoras"), fraActividad);
    optEmpresas_->setObjectName(QStringLiteral("optEmpresas"));
    setTag(optEmpresas_, QStringLiteral(";ENABLED=1;DTA=datos;DEF=;"));
    auto* act = new QHBoxLayout(fraActividad);
    act->addWidget(optCorralones_);
    act->addSpacing(24);
    act->addWidget(optEmpresas_);
    act->addStretch(1);
    auto* agenteLayout = new QVBoxLayout(agente);
    agenteLayout->addWidget(fraCuit);
    agenteLayout->addWidget(fraRazon);
    agenteLayout->addWidget(fraActividad);
    agenteLayout->addStretch(1);
    tabs_->addTab(agente, QStringLiteral("Agente de Información"));

    // "Datos del Firmante"
    auto* firmante = new QWidget(tabs_);
    firmante->setObjectName(QStringLiteral("fraFirmante"));
    txtNombre_ = new ValidTextBox(firmante);
    txtNombre_->setObjectName(QStringLiteral("txtNombre"));
    // At most 30 characters, each key passed through filtroNombre.
    txtNombre_->setMaxLength(30);
    txtNombre_->setKeyFilter(filtroNombre);
    setTag(txtNombre_, QStringLiteral(";ENABLED=1;DTA=datosEmp;DEF=;"));
    cboCaracter_ = new QComboBox(firmante);
    cboCaracter_->setObjectName(QStringLiteral("cboCaracter"));
    setTag(cboCaracter_, QStringLiteral(";ENABLED=1;DEF=-1;DTA=datosEmp;"));
    cboTipoDoc_ = new QComboBox(firmante);
    cboTipoDoc_->setObjectName(QStringLiteral("cboTipoDoc"));
    setTag(cboTipoDoc_, QStringLiteral(";ENABLED=1;DEF=-1;DTA=datosEmp;"));
    txtDocCUIT_ = new CuitEdit(firmante);
    txtDocCUIT_->setObjectName(QStringLiteral("txtDocCUIT"));
    // The text shown when the entry holds an invalid CUIT.
    txtDocCUIT_->setErrorText(kDocumentoIncorrecto);
    setTag(txtDocCUIT_, QStringLiteral(";ENABLED=1;DTA=datosEmp;"));
    txtNroDoc_ = new ValidTextBox(firmante);
    txtNroDoc_->setObjectName(QStringLiteral("txtNroDoc"));
    txtNroDoc_->setMaxLength(8);
    setTag(txtNroDoc_, QStringLiteral(";ENABLED=1;DTA=datosEmp;"));
    txtmail_ = new EmailEdit(firmante);
    txtmail_->setObjectName(QStringLiteral("txtmail"));
    txtmail_->setMaxLength(50); // what the header record carries
    setTag(txtmail_, QStringLiteral(";ENABLED=1;DTA=datosEmp;DEF=;"));
    // Kept in a member so that tipoDocElegido, through configuroDocumento, can change this caption
    // with the document type.
    lblNroDoc_ = etiqueta(QStringLiteral("&Número documento:"), txtNroDoc_, firmante);

    auto* numero = new QHBoxLayout;
    numero->setContentsMargins(0, 0, 0, 0);
    numero->addWidget(txtDocCUIT_);
    numero->addWidget(txtNroDoc_);
    numero->addStretch(1);
    // Both number entries sit in one row; controlCuit_ decides which one guardo reads and which
    // one muestroFirmante fills.
    txtDocCUIT_->setFixedWidth(130);
    txtNroDoc_->setFixedWidth(130);
    auto* form = new QFormLayout(firmante);
    form->addRow(etiqueta(QStringLiteral("Nombre y Ape&llido:"), txtNombre_, firmante), txtNombre_);
    form->addRow(etiqueta(QStringLiteral("&En carácter de:"), cboCaracter_, firmante), cboCaracter_);
    form->addRow(etiqueta(QStringLiteral("Tipo de document&o:"), cboTipoDoc_, firmante), cboTipoDoc_);
    form->addRow(lblNroDoc_, numero);
    form->addRow(etiqueta(QStringLiteral("&Correo electrónico:"), txtmail_, firmante), txtmail_);
    tabs_->addTab(firmante, QStringLiteral("Datos del Firmante"));

    // Below the tabs, in the same place: the way to the declarations or the reminder.
    fraDatos_ = new QGroupBox(QStringLiteral("Datos"), this);
    fraDatos_->setObjectName(QStringLiteral("fraDatos"));
    cmdDeclaraciones_ = new QPushButton(QStringLiteral("&Declaraciones Juradas"), fraDatos_);
    cmdDeclaraciones_->setObjectName(QStringLiteral("cmdDeclaraciones"));
    cmdDeclaraciones_->setAutoDefault(false);
    setTag(cmdDeclaraciones_, QStringLiteral(";ACC=D;ENABLED=%0%10%;"));
    auto* datos = new QHBoxLayout(fraDatos_);
    datos->addStretch(1);
    datos->addWidget(cmdDeclaraciones_);
    datos->addStretch(1);
    fraImportante_ = new QGroupBox(QStringLiteral("Importante"), this);
    fraImportante_->setObjectName(QStringLiteral("fraImportante"));
    auto* aviso = new QLabel(kImportante, fraImportante_);
    aviso->setObjectName(QStringLiteral("lblImportante"));
    aviso->setWordWrap(true);
    aviso->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(fraImportante_))->addWidget(aviso);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->setObjectName(QStringLiteral("cmdMant"));
    cmdMant_->addButton(QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    cmdMant_->addButton(QStringLiteral("Modificar"), kTagModificar);
    cmdMant_->addButton(QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
    cmdMant_->addButton(QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    cmdMant_->addButton(QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    cmdMant_->addButton(QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=10;VISIBLE=10;"));

    hbox({{vbox({{tabs_, 1}, fraDatos_, fraImportante_}), 1}, cmdMant_}, this);

    cmdMant_->setTabChain(
        {tabs_, optCorralones_, optEmpresas_, txtNombre_, cboCaracter_, cboTipoDoc_, txtDocCUIT_, txtNroDoc_, txtmail_, cmdDeclaraciones_});

    connect(cmdMant_, &ButtonColumn::action, this, &FrmDatosAI::cmdMantClick);
    connect(cmdDeclaraciones_, &QPushButton::clicked, this, &FrmDatosAI::abroDeclaraciones);
    // Every change of type goes through tipoDocElegido, so controlCuit_ tracks the combo.
    connect(cboTipoDoc_, &QComboBox::currentIndexChanged, this, &FrmDatosAI::tipoDocElegido);
    // F1 explains the tab in view.
    ayuda::asigno(this, ayuda::Tema::DatosAgente);
    // Index 1 is the signer's tab; any other tab gets the agent topic.
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int index) { ayuda::asigno(this, index == 1 ? ayuda::Tema::Firmante : ayuda::Tema::DatosAgente); });
    // A tab chosen by the user ends an unfinished change.
    connect(tabs_, &QTabWidget::tabBarClicked, this, [this](int index) {
        // tabBarClicked fires before the switch; -1 means a click outside any tab, and clicking
        // the current tab changes nothing.
        if (index >= 0 && index != tabs_->currentIndex())
            aplico(10);
    });

    // Load step.
    try {
        tabs_->setCurrentIndex(0);
        // The types and characters must be loaded before muestroFirmante, since findComboItem
        // looks the stored values up among these items.
        tiposDoc_ = tiposDocumentoFirmante(session_.db.sistema);
        llenoTiposDocumento(cboTipoDoc_, tiposDoc_);
        fillCombo(cboCaracter_, leoCaracteres(session_.db.sistema),
                  [](const Caracter& c) { return std::pair<QString, QVariant>(c.descrip, c.id); });
        // Called directly because filling the combo may leave the index unchanged, and
        // controlCuit_ must match the starting state.
        tipoDocElegido();
        // Set before completo, which reapplies mode_ rather than choosing a mode itself.
        aplico(10);
        muestroAgente();
        muestroFirmante();
        completo();
        cargado_ = true;
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
}

void FrmDatosAI::aplico(int mode)
{
    mode_ = mode;
    applyMode(this, mode_);
}

void FrmDatosAI::tipoDocElegido()
{
    // controlCuit_ is false when no type is chosen or the chosen one does not control the CUIT.
    const std::optional<DocumentType> t =
        configuroDocumento(cboTipoDoc_, tiposDoc_, txtNroDoc_, txtDocCUIT_, lblNroDoc_, QStringLiteral("Fir_NroDocume"));
    controlCuit_ = t && t->controlCUIT;
}

void FrmDatosAI::muestroAgente()
{
    lblCuit_->setText(formatCuit(session_.agent.cuit));
    lblRazonSocial_->setText(session_.agent.razonSocial);
    clearFrame(tabs_->widget(0));
    // The agent row is read again here, in muestroFirmante and in completo, each time from the
    // application database.
    const DatosAgente d = leoAgente(session_.db.aplicacion, session_.agent.cuit);
    // The stored row is what the rest of the run works with.
    session_.agent.actividad = d.actividad;
    // Any other stored value leaves the choice as clearFrame left it.
    if (d.actividad == u"C")
        optCorralones_->setChecked(true);
    else if (d.actividad == u"E")
        optEmpresas_->setChecked(true);
}

void FrmDatosAI::muestroFirmante()
{
    setTag(cmdMant_->buttonFor(QStringLiteral("I")), kTagImp);
    const DatosAgente d = leoAgente(session_.db.aplicacion, session_.agent.cuit);
    // Without a stored signer, the signer's fields are left as they are.
    if (!d.firmante)
        return;
    const Firmante& f = *d.firmante;
    txtNombre_->setText(f.nombre);
    // An unset character, or one missing from the combo, leaves no item chosen.
    cboCaracter_->setCurrentIndex(f.caracter ? findComboItem(cboCaracter_, *f.caracter) : -1);
    const int tipo = f.tipoDoc ? findComboItem(cboTipoDoc_, *f.tipoDoc) : -1;
    if (cboTipoDoc_->currentIndex() == tipo)
        tipoDocElegido(); // the same type: still empty both entries as a change would
    else
        cboTipoDoc_->setCurrentIndex(tipo);
    // controlCuit_ was just updated for the stored type, so the number goes into the entry that
    // type uses.
    if (controlCuit_)
        txtDocCUIT_->setText(f.nroDoc);
    else
        txtNroDoc_->setText(f.nroDoc);
    // An empty stored email leaves the entry untouched.
    if (!f.email.isEmpty())
        txtmail_->setText(f.email);
}

bool FrmDatosAI::completo()
{
    const bool ok = leoAgente(session_.db.aplicacion, session_.agent.cuit).completo();
    // The mode is reapplied first, and the two frames' visibility is then set from the stored row.
    applyMode(this, mode_);
    fraImportante_->setVisible(!ok);
    fraDatos_->setVisible(ok);
    return ok;
}

bool FrmDatosAI::guardo()
{
    Firmante f;
    f.nombre = txtNombre_->text();
    if (cboCaracter_->currentIndex() >= 0)
        f.caracter = cboCaracter_->currentData().toInt();
    if (cboTipoDoc_->currentIndex() >= 0)
        f.tipoDoc = cboTipoDoc_->currentData().toInt();
    // The CUIT entry gives only its digits, so a number is saved without dashes.
    f.nroDoc = controlCuit_ ? txtDocCUIT_->digits() : txtNroDoc_->text();
    f.email = txtmail_->text().trimmed();
    try {
        // validoFirmante throws an Error carrying the failing field; the email entry is checked
        // only after that and sends the user to the signer's tab.
        validoFirmante(session_.db.sistema, f);
        if (!txtmail_->validar()) {
            tabs_->setCurrentIndex(1);
            return false;
        }
        // When neither option is checked, the activity saved is "E".
        guardoAgente(session_, optCorralones_->isChecked() ? QStringLiteral("C") : QStringLiteral("E"), f);
        emit agenteGuardado();
        return true;
    } catch (const Error& e) {
        // The field carried by the error is mapped to its widget, so the warning can point at it.
        const std::optional<firmante::Campo> campo = campoDe<firmante::Campo>(e);
        QWidget* w = campo ? control(*campo) : nullptr;
        // The field may sit on the other tab; showing it does not end the change.
        if (w && tabs_->widget(1)->isAncestorOf(w))
            tabs_->setCurrentIndex(1);
        if (e.kind() == err::Rule)
            msg::showWarning(this, e.message(), w, QStringLiteral("Atención"));
        else
            msg::showError(this, e.message());
        return false;
    }
}

QWidget* FrmDatosAI::control(firmante::Campo campo) const
{
    switch (campo) {
    case firmante::Campo::Nombre:
        return txtNombre_;
    case firmante::Campo::Caracter:
        return cboCaracter_;
    case firmante::Campo::TipoDoc:
        return cboTipoDoc_;
    case firmante::Campo::NroDoc:
        // The number field maps to whichever entry the current type uses.
        return controlCuit_ ? static_cast<QWidget*>(txtDocCUIT_) : txtNroDoc_;
    case firmante::Campo::Email:
        return txtmail_;
    }
    // Reached only for a value that none of the cases covers.
    return nullptr;
}

void FrmDatosAI::cmdMantClick(const QString& acc)
{
    try {
        if (acc == u"M") {
            aplico(1);
            QApplication::processEvents();
        } else if (acc == u"C") {
            // Reloading from the stored row drops the unsaved edits before returning to mode 10.
            muestroAgente();
            muestroFirmante();
            aplico(10);
            completo();
        } else if (acc == u"I") {
            imprimirReporte(this, session_, pedidos::datosAgente(lblRazonSocial_->text()));
        } else if (acc == u"O") {
            // When saving fails, the mode stays 1 and the edits remain for correction.
            if (guardo()) {
                muestroAgente();
                muestroFirmante();
                aplico(10);
                completo();
            }
        }
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
}

void FrmDatosAI::abroDeclaraciones()
{
    // Disabled while the modal list is open; the list lives in an inner scope, so it is destroyed
    // before the button comes back.
    cmdDeclaraciones_->setEnabled(false);
    {
        FrmListaDDJJ lista(session_, screens_, window());
        lista.exec();
    }
    cmdDeclaraciones_->setEnabled(true);
    // Reapplied so that the tags, not the plain setEnabled call above, decide the final button
    // states.
    applyMode(this, mode_);
}

void FrmDatosAI::keyPressEvent(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Only in mode 1 do Enter and Escape act as Aceptar and Cancelar; otherwise the keys get the
    // usual handling.
    if (mode_ == 1 && enter) {
        cmdMant_->trigger(QStringLiteral("O"));
        return;
    }
    if (mode_ == 1 && e->key() == Qt::Key_Escape) {
        cmdMant_->trigger(QStringLiteral("C"));
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace velda
