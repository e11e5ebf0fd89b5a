/*
 * Yard sales screen: it fills the operation frame of PantallaDetalle with entries for date,
 * branch, issue number, amount and a two-part delivery note, and supplies the record hooks that
 * the base's maintenance cycle calls. muestroRegistro reads one sale of the session's current
 * declaration into the buyer and operation entries. chequeo and guardo each build a Venta from the
 * entries through ventaTipeada and pass it to the sale checker or saver. inicializo creates the
 * screen on the stack, places it and runs it modally, so the screen is destroyed when exec
 * returns.
 */
#include "frmDatosCorralones.h"

#include "Entradas.h"

#include "details/Corralones.h"
#include "forms/ui/FormLib.h"
#include "shell/Session.h"

#include <QGridLayout>
#include <QLabel>

namespace velda::detalle::ui {

namespace {
// Ties the label to its entry with setBuddy, so a mnemonic in the text, such as the & in "Fecha de
// &Emisión:", moves focus to that entry.
QLabel* etiqueta(const QString& texto, QWidget* buddy, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setBuddy(buddy);
    return l;
}
} // namespace

// Tipo::Corralones tells the base which kind of record its list holds. construyo runs after the
// name and title are set, and its call back into armoOperacion reaches this class's override.
frmDatosCorralones::frmDatosCorralones(QWidget* parent, Session& s) : PantallaDetalle(parent, s, Tipo::Corralones)
{
    setObjectName(QStringLiteral("frmDatosCorralones"));
    setWindowTitle(QStringLiteral("Datos Corralones"));
    construyo(QStringLiteral("Datos del comprador "), QStringLiteral("Datos de la operación "),
              QStringLiteral("D o m i c i l i o    d e    S um i n i s t r o"));
}

void frmDatosCorralones::inicializo(QWidget* parent, Session& s)
{
    frmDatosCorralones f(parent, s);
    placeWindow(&f, 2, 3);
    f.exec();
}

void frmDatosCorralones::armoOperacion(QGridLayout* g)
{
    // The entries are parented to the grid's widget, so Qt deletes them along with that frame.
    QWidget* fra = g->parentWidget();
    const QString tagReq = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
    txtFecha_ = new EntradaFecha(campo::fechaEmision, fra);
    setTag(txtFecha_, tagReq);
    txtSucursal_ = new EntradaNumero(campo::sucursal, 4, 4, 0, fra);
    setTag(txtSucursal_, tagReq);
    txtEmision_ = new EntradaNumero(campo::nroEmision, 8, 8, 0, fra);
    setTag(txtEmision_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;;ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;"));
    txtImporte_ = new EntradaNumero(campo::importe, 12, 0, 2, fra);
    setTag(txtImporte_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=0;REQ=SI;"));
    txtRemito1_ = new EntradaNumero(campo::remito1, 4, 4, 0, fra);
    setTag(txtRemito1_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;"));
    txtRemito2_ = new EntradaNumero(campo::remito2, 8, 8, 0, fra);
    setTag(txtRemito2_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=NO;"));

    // Row 0 holds date, branch and issue, with the issue spanning columns 5 to 7 so that it lines
    // up with the note pair below. Row 1 holds the amount and the two-part note number, split by a
    // dash label in column 6.
    g->addWidget(etiqueta(QStringLiteral("Fecha de &Emisión:"), txtFecha_, fra), 0, 0);
    g->addWidget(txtFecha_, 0, 1);
    g->addWidget(etiqueta(QStringLiteral("Sucursal Nº :"), txtSucursal_, fra), 0, 2, Qt::AlignRight);
    g->addWidget(txtSucursal_, 0, 3);
    g->addWidget(etiqueta(QStringLiteral("Emisión Nº :"), txtEmision_, fra), 0, 4, Qt::AlignRight);
    g->addWidget(txtEmision_, 0, 5, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Importe total de la factura:"), txtImporte_, fra), 1, 0);
    g->addWidget(txtImporte_, 1, 1);
    g->addWidget(etiqueta(QStringLiteral("Remito Nº :"), txtRemito1_, fra), 1, 4, Qt::AlignRight);
    g->addWidget(txtRemito1_, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("-"), fra), 1, 6);
    g->addWidget(txtRemito2_, 1, 7);
    txtSucursal_->setMaximumWidth(60);
    txtRemito1_->setMaximumWidth(60);
    txtFecha_->setMaximumWidth(100);
    // Columns 1 and 7 take the extra width, so the date/amount column and the note's second half
    // grow while the label columns keep their size.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(7, 1);
}

void frmDatosCorralones::limpioOperacion()
{
    // The casts give the initializer list a single element type, so all five entries clear in one
    // loop. The amount is left out because it is reset to zero below rather than emptied.
    for (QLineEdit* w : {static_cast<QLineEdit*>(txtFecha_), static_cast<QLineEdit*>(txtSucursal_), static_cast<QLineEdit*>(txtEmision_),
                         static_cast<QLineEdit*>(txtRemito1_), static_cast<QLineEdit*>(txtRemito2_)})
        w->clear();
    if (modo_ != 3)
        txtImporte_->setImporte(0);
    else
        txtImporte_->setText(QStringLiteral("0"));
}

bool frmDatosCorralones::muestroRegistro(int codigo)
{
    // An empty result means no sale with that code exists in the current declaration, and
    // returning false lets the base handle a record that has vanished.
    const auto v = leoVenta(s_.db.aplicacion, s_.current, codigo);
    if (!v)
        return false;
    txtNombre_->setText(v->apellidoNombre);
    muestroDocumento(v->tipoDocume, v->documento);
    txtFecha_->setFecha(v->fechaEmision);
    txtSucursal_->setValor(v->sucursal);
    txtEmision_->setValor(v->nroEmision);
    txtRemito1_->setValor(v->remito1);
    txtRemito2_->setValor(v->remito2);
    // A sale stored without an amount shows as zero.
    txtImporte_->setImporte(v->importe.value_or(0));
    return true;
}

// Reads back the same fields that muestroRegistro writes, with the buyer's part taken just as
// compradorTipeado does in the base.
Venta frmDatosCorralones::ventaTipeada() const
{
    Venta v;
    v.apellidoNombre = txtNombre_->text();
    v.tipoDocume = tipoDocElegido();
    v.controlCUIT = controlCUIT();
    v.documento = documentoTipeado();
    v.fechaEmision = txtFecha_->fecha();
    v.sucursal = txtSucursal_->valor();
    v.nroEmision = txtEmision_->valor();
    v.remito1 = txtRemito1_->valor();
    v.remito2 = txtRemito2_->valor();
    v.importe = txtImporte_->importe();
    return v;
}

Resultado frmDatosCorralones::chequeo(std::optional<int> codigo)
{
    // Checks the sale as it is typed, not as it is stored, so the checker sees unsaved edits
    // together with the same codigo that the base later passes to guardo.
    return chequeoVenta(s_.db.aplicacion, s_.current, ventaTipeada(), codigo);
}

// Rebuilds the sale from the entries instead of reusing the one chequeo built, so it saves
// whatever the entries hold when it is called. The returned int goes back to the base unchanged.
int frmDatosCorralones::guardo(std::optional<int> codigo) { return guardoVenta(s_.db.aplicacion, s_.current, ventaTipeada(), codigo); }

} // namespace velda::detalle::ui
