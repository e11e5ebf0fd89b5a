/*
 * The works detail screen fills PantallaDetalle's hooks with the fields of a construction work:
 * tentative start and end dates, percent executed, projected covered and semi-covered surfaces,
 * the PH regime box and a three-part municipal file number. Loading and clearing touch those
 * widgets directly. Checking and saving build an Obra through obraTipeada and hand it, with the
 * session's database and current declaration, to chequeoObra or guardoObra. control maps each work
 * Campo to its widget and leaves the rest to the base.
 */
#include "FrmDatosEmpConstructora.h"

#include "details/Corralones.h"
#include "forms/ui/Campos.h"
#include "forms/ui/FormLib.h"
#include "shell/Session.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>

namespace velda::detalle::ui {

FrmDatosEmpConstructora::FrmDatosEmpConstructora(QWidget* parent, Session& s) : PantallaDetalle(parent, s, Tipo::Obras)
{
    construyo(QStringLiteral("FrmDatosEmpConstructora"), QStringLiteral("Datos Empresas Constructoras"),
              QStringLiteral("Datos del contratante "), QStringLiteral("Datos de la Obra "),
              QStringLiteral("D o m i c i l i o    d e    l a    O b r a "));
}

void FrmDatosEmpConstructora::armoOperacion(QGridLayout* g)
{
    QWidget* fra = g->parentWidget();
    // tagReq marks required fields; tagExp, identical except REQ=NO, marks the three file number
    // parts as optional.
    const QString tagReq = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
    const QString tagExp = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;");
    txtInicio_ = campoFecha(fra, QStringLiteral("txtCom_FechaInicio"));
    txtFin_ = campoFecha(fra, QStringLiteral("txtCom_FechaFin"));
    // The percent takes up to 2 digits with no zero padding, so 5 shows as 5.
    txtPorc_ = campoNumero(fra, QStringLiteral("txtCom_PorcEjecucion"), 2);
    txtPorc_->setMaxValue(99);
    txtSupCub_ = campoNumero(fra, QStringLiteral("txtCom_SupCub"), 7, QStringLiteral("0000000"));
    // The covered surface has a minimum of 1, so 0 fails validation; the semi-covered surface has
    // no minimum and may be 0.
    txtSupCub_->setMinValue(1);
    txtSupCub_->setMaxValue(9999999);
    txtSupSemi_ = campoNumero(fra, QStringLiteral("txtCom_SupSemiCub"), 7, QStringLiteral("0000000"));
    txtSupSemi_->setMaxValue(9999999);
    // Each pointer is cast to QWidget* so the braced list has a single element type for the loop.
    for (QWidget* w : {static_cast<QWidget*>(txtInicio_), static_cast<QWidget*>(txtFin_), static_cast<QWidget*>(txtPorc_),
                       static_cast<QWidget*>(txtSupCub_), static_cast<QWidget*>(txtSupSemi_)})
        setTag(w, tagReq);
    chkPH_ = new QCheckBox(QStringLiteral("Obra afectada al régimen de PH"), fra);
    chkPH_->setObjectName(QStringLiteral("chkCom_RegimenPH"));
    // Unlike the text fields, the checkbox's tag carries a default of 0.
    setTag(chkPH_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=0;REQ=SI;"));
    txtExp1_ = campoTexto(fra, QStringLiteral("txtCom_ExpedienteMun1"), 2, false);
    txtExp1_->setKeyFilter(filtroExpediente); // letters only, in upper case
    txtExp2_ = campoNumero(fra, QStringLiteral("txtCom_ExpedienteMun2"), 6, QStringLiteral("000000"));
    txtExp3_ = campoNumero(fra, QStringLiteral("txtCom_ExpedienteMun3"), 4, QStringLiteral("0000"));
    for (QWidget* w : {static_cast<QWidget*>(txtExp1_), static_cast<QWidget*>(txtExp2_), static_cast<QWidget*>(txtExp3_)})
        setTag(w, tagExp);

    agregoCampo(g, 0, 0, QStringLiteral("Fecha tentativa inicio : "), txtInicio_);
    agregoCampo(g, 0, 2, QStringLiteral("Fecha tentativa de terminación : "), txtFin_);
    agregoCampo(g, 1, 0, QStringLiteral("% Ejecución : "), txtPorc_);
    // The checkbox has no caption of its own, so it spans the two columns beside the percent.
    g->addWidget(chkPH_, 1, 2, 1, 2);
    agregoCampo(g, 2, 0, QStringLiteral("Sup. Cub. Proyectada : "), txtSupCub_);
    agregoCampo(g, 2, 2, QStringLiteral("Sup. Semicub. Proyectada : "), txtSupSemi_);
    // The single caption belongs to the first file number part; the three parts sit together in
    // one horizontal row under it.
    g->addWidget(etiqueta(QStringLiteral("Expediente municipal :"), txtExp1_, fra), 3, 0);
    auto* exp = new QHBoxLayout;
    exp->addWidget(txtExp1_);
    exp->addWidget(txtExp2_);
    exp->addWidget(txtExp3_);
    exp->addStretch(1);
    txtExp1_->setMaximumWidth(40);
    txtExp2_->setMaximumWidth(80);
    txtExp3_->setMaximumWidth(60);
    g->addLayout(exp, 3, 1, 1, 3);
    for (QWidget* w : {static_cast<QWidget*>(txtInicio_), static_cast<QWidget*>(txtFin_)})
        w->setMaximumWidth(100);
    for (QWidget* w : {static_cast<QWidget*>(txtPorc_), static_cast<QWidget*>(txtSupCub_), static_cast<QWidget*>(txtSupSemi_)})
        w->setMaximumWidth(90);
    g->setColumnStretch(4, 1); // the fields stay next to their captions
}

void FrmDatosEmpConstructora::limpioOperacion()
{
    txtInicio_->clear();
    txtFin_->clear();
    // All six number and text fields are emptied and the PH box unticked; the dates are cleared
    // just above.
    for (ValidTextBox* w : {txtPorc_, txtSupCub_, txtSupSemi_, txtExp1_, txtExp2_, txtExp3_})
        w->clear();
    chkPH_->setChecked(false);
}

bool FrmDatosEmpConstructora::muestroRegistro(int codigo)
{
    // When no work is read for that code, the method returns false before any field changes.
    const auto o = leoObra(s_.db.aplicacion, s_.current, codigo);
    if (!o)
        return false;
    muestroComprador(*o);
    txtInicio_->setDate(o->fechaInicio);
    txtFin_->setDate(o->fechaFin);
    muestroEntero(txtPorc_, o->porcEjecucion);
    muestroEntero(txtSupCub_, o->supCub);
    muestroEntero(txtSupSemi_, o->supSemiCub);
    chkPH_->setChecked(o->regimenPH);
    // The file number parts are set as stored text, without the reformat that runs on leaving a
    // field.
    txtExp1_->setText(o->expediente1);
    txtExp2_->setText(o->expediente2);
    txtExp3_->setText(o->expediente3);
    return true;
}

Obra FrmDatosEmpConstructora::obraTipeada() const
{
    Obra o;
    compradorTipeado(o);
    o.fechaInicio = txtInicio_->date();
    o.fechaFin = txtFin_->date();
    o.porcEjecucion = entero(txtPorc_);
    o.supCub = entero(txtSupCub_);
    o.supSemiCub = entero(txtSupSemi_);
    o.regimenPH = chkPH_->isChecked();
    o.expediente1 = txtExp1_->text();
    // Parts 2 and 3 are stored as digits only; part 1 keeps the text the key filter allowed.
    o.expediente2 = soloDigitos(txtExp2_->text());
    o.expediente3 = soloDigitos(txtExp3_->text());
    return o;
}

bool FrmDatosEmpConstructora::validoEntradas()
{
    // The chain stops at the first failing entry, in the order base, start date, end date,
    // percent, covered and semi-covered surface. The file number parts and the PH box are not
    // passed to validar here.
    return PantallaDetalle::validoEntradas() && txtInicio_->validar() && txtFin_->validar() && txtPorc_->validar() &&
           txtSupCub_->validar() && txtSupSemi_->validar();
}

Resultado FrmDatosEmpConstructora::chequeo(std::optional<int> codigo)
{
    // Checks the typed work against the current declaration; codigo goes unchanged to chequeoObra.
    return chequeoObra(s_.db.aplicacion, s_.current, obraTipeada(), codigo);
}

QWidget* FrmDatosEmpConstructora::control(Campo campo) const
{
    switch (campo) {
    case Campo::FechaInicio:
        return txtInicio_;
    case Campo::FechaFin:
        return txtFin_;
    case Campo::PorcEjecucion:
        return txtPorc_;
    case Campo::SupCub:
        return txtSupCub_;
    case Campo::SupSemiCub:
        return txtSupSemi_;
    case Campo::RegimenPH:
        return chkPH_;
    case Campo::Expediente1:
        return txtExp1_;
    case Campo::Expediente2:
        return txtExp2_;
    case Campo::Expediente3:
        return txtExp3_;
    default:
        // Any Campo outside the work's operation part is resolved by the base screen.
        return PantallaDetalle::control(campo);
    }
}

int FrmDatosEmpConstructora::guardo(std::optional<int> codigo)
{
    // Returns whatever guardoObra returns for the typed work.
    return guardoObra(s_.db.aplicacion, s_.current, obraTipeada(), codigo);
}

} // namespace velda::detalle::ui
