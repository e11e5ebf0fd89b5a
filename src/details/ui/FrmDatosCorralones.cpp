/*
 * The yard-sales detail screen fills PantallaDetalle's hooks with the fields of a sale: date of
 * issue, branch, emission number, amount and delivery note. Loading and clearing work on those
 * widgets directly. Checking and saving build a Venta from the widgets through ventaTipeada and
 * pass it, with the session's database and current declaration, to chequeoVenta or guardoVenta.
 * control maps each operation Campo back to its widget and leaves the other fields to the base.
 */
#include "FrmDatosCorralones.h"

#include "details/Corralones.h"
#include "forms/ui/Campos.h"
#include "forms/ui/FormLib.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QLabel>

namespace velda::detalle::ui {

FrmDatosCorralones::FrmDatosCorralones(QWidget* parent, Session& s) : PantallaDetalle(parent, s, Tipo::Corralones)
{
    construyo(QStringLiteral("FrmDatosCorralones"), QStringLiteral("Datos Corralones"), QStringLiteral("Datos del comprador "),
              QStringLiteral("Datos de la operación "), QStringLiteral("D o m i c i l i o    d e    S um i n i s t r o"));
}

void FrmDatosCorralones::armoOperacion(QGridLayout* g)
{
    QWidget* fra = g->parentWidget();
    // tagReq marks the required fields; the delivery note parts carry the same tag with REQ=NO.
    const QString tagReq = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
    txtFecha_ = campoFecha(fra, QStringLiteral("txtCom_FechaEmision"));
    setTag(txtFecha_, tagReq);
    txtSucursal_ = campoNumero(fra, QStringLiteral("txtCom_NroSucursal"), 4, QStringLiteral("0000"));
    txtSucursal_->setMaxValue(9999);
    setTag(txtSucursal_, tagReq);
    txtEmision_ = campoNumero(fra, QStringLiteral("txtCom_NroEmision"), 8, QStringLiteral("00000000"));
    txtEmision_->setMaxValue(99999999);
    setTag(txtEmision_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;;ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;"));
    // One decimal, as the presentation's record carries the amount.
    txtImporte_ = campoImporte(fra, QStringLiteral("txtCom_Importe"), importeConMasDeUnDecimal().mensaje);
    txtImporte_->setMaxValue(kImporteMaximo.almacenado()); // 8 integer digits in the records
    setTag(txtImporte_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=0;REQ=SI;"));
    txtRemito1_ = campoNumero(fra, QStringLiteral("txtCom_NroRemito1"), 4, QStringLiteral("0000"));
    txtRemito1_->setMaxValue(9999);
    setTag(txtRemito1_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;"));
    txtRemito2_ = campoNumero(fra, QStringLiteral("txtCom_NroRemito2"), 8, QStringLiteral("00000000"));
    txtRemito2_->setMaxValue(99999999);
    setTag(txtRemito2_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;"));

    agregoCampo(g, 0, 0, QStringLiteral("Fecha de Emisión:"), txtFecha_);
    agregoCampo(g, 0, 2, QStringLiteral("Sucursal Nº :"), txtSucursal_);
    // The emission number takes an extra span argument of 3 that its neighbours do not.
    agregoCampo(g, 0, 4, QStringLiteral("Emisión Nº :"), txtEmision_, 3);
    agregoCampo(g, 1, 0, QStringLiteral("Importe total de la factura:"), txtImporte_);
    agregoCampo(g, 1, 4, QStringLiteral("Remito Nº :"), txtRemito1_);
    // The two delivery note parts share one caption, joined by a dash in column 6.
    g->addWidget(new QLabel(QStringLiteral("-"), fra), 1, 6);
    g->addWidget(txtRemito2_, 1, 7);
    txtSucursal_->setMaximumWidth(60);
    txtRemito1_->setMaximumWidth(60);
    txtFecha_->setMaximumWidth(100);
    // Columns 1 and 7 take the spare width, keeping the narrow fields beside their captions.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(7, 1);
}

void FrmDatosCorralones::limpioOperacion()
{
    txtFecha_->clear();
    // The number fields are cleared; the amount is reset through setImporte with a default Importe
    // rather than cleared.
    for (ValidTextBox* w : {txtSucursal_, txtEmision_, txtRemito1_, txtRemito2_})
        w->clear();
    txtImporte_->setImporte(Importe{});
}

bool FrmDatosCorralones::muestroRegistro(int codigo)
{
    // When no sale is read for that code, the method returns false before touching any field, so
    // the screen keeps what it showed.
    const auto v = leoVenta(s_.db.aplicacion, s_.current, codigo);
    if (!v)
        return false;
    // The buyer part is filled from the same Venta before the operation fields.
    muestroComprador(*v);
    txtFecha_->setDate(v->fechaEmision);
    muestroEntero(txtSucursal_, v->sucursal);
    muestroEntero(txtEmision_, v->nroEmision);
    muestroEntero(txtRemito1_, v->remito1);
    muestroEntero(txtRemito2_, v->remito2);
    // A sale stored without an amount shows a default Importe.
    txtImporte_->setImporte(v->importe.value_or(Importe{}));
    return true;
}

Venta FrmDatosCorralones::ventaTipeada() const
{
    // A fresh Venta is built on every call, so chequeo and guardo work on exactly what the screen
    // holds at that moment.
    Venta v;
    compradorTipeado(v);
    v.fechaEmision = txtFecha_->date();
    v.sucursal = entero(txtSucursal_);
    v.nroEmision = entero(txtEmision_);
    v.remito1 = entero(txtRemito1_);
    v.remito2 = entero(txtRemito2_);
    v.importe = txtImporte_->importe();
    return v;
}

bool FrmDatosCorralones::validoEntradas()
{
    // The && chain stops at the first failing entry: base, then date, branch and emission number.
    // The amount and delivery note are not passed to validar here.
    return PantallaDetalle::validoEntradas() && txtFecha_->validar() && txtSucursal_->validar() && txtEmision_->validar();
}

Resultado FrmDatosCorralones::chequeo(std::optional<int> codigo)
{
    // Checks the typed sale against the current declaration; codigo goes unchanged to
    // chequeoVenta.
    return chequeoVenta(s_.db.aplicacion, s_.current, ventaTipeada(), codigo);
}

QWidget* FrmDatosCorralones::control(Campo campo) const
{
    switch (campo) {
    case Campo::FechaEmision:
        return txtFecha_;
    case Campo::Sucursal:
        return txtSucursal_;
    case Campo::NroEmision:
        return txtEmision_;
    case Campo::Importe:
        return txtImporte_;
    case Campo::Remito1:
        return txtRemito1_;
    case Campo::Remito2:
        return txtRemito2_;
    default:
        // Any Campo outside the sale's operation part is resolved by the base screen.
        return PantallaDetalle::control(campo);
    }
}

int FrmDatosCorralones::guardo(std::optional<int> codigo)
{
    // Returns whatever guardoVenta returns for the typed sale.
    return guardoVenta(s_.db.aplicacion, s_.current, ventaTipeada(), codigo);
}

} // namespace velda::detalle::ui
