/*
 * Keeps the fines of the current declaration in a dialog: a sortable grid of the saved rows, a
 * frame to edit one, a column of action buttons and a quick help frame shown on hover. The button
 * column sends action codes to accion, which switches modo_ and calls applyMode so the widgets'
 * tags decide what is enabled and shown. cargarLista reloads filas_ from the application database
 * and repaints the grid, and mostrarMulta copies the current row into the frame. The row's type,
 * read back by tipoActual, is the key used to keep a selection across reloads and to edit, delete,
 * print and present a fine. The mostrando_ flag holds off mostrarMulta while the grid is being
 * refilled.
 */
#include "FrmLiqMulta.h"

#include "FrmOpPresIntMul.h"

#include "declarations/Declaraciones.h"
#include "fines/CodigoBarras.h"
#include "fines/Impresos.h"
#include "fines/PresentacionMulta.h"
#include "forms/Formats.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/Entries.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "generation/Presentacion.h"
#include "shell/ConfigWin.h"
#include "shell/Session.h"
#include "shell/ui/Impresion.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {
// Every box made by caja carries this tag; its ENABLED pattern is the one the type, date and
// amount fields use, but it has no REQ=SI, unlike those fields.
const QString kTagDatos = QStringLiteral(";ENABLED=%2%3%;DEF=;");

// Builds a digits-only box limited to largo characters and to the range minimo to maximo, shown
// through mascara; the parent widget owns it, as Qt parenting does.
ValidTextBox* caja(QWidget* parent, const QString& nombre, int largo, double minimo, double maximo, const QString& mascara)
{
    auto* e = new ValidTextBox(parent);
    e->setObjectName(nombre);
    e->setDataType(ValidTextBox::Digitos);
    e->setMaxLength(largo);
    e->setMinValue(minimo);
    e->setMaxValue(maximo);
    e->setMask(mascara);
    setTag(e, kTagDatos);
    return e;
}
} // namespace

FrmLiqMulta::FrmLiqMulta(QWidget* parent, Session& session, const QString& titulo, bool permitoEditar) : QDialog(parent), s_(session)
{
    setObjectName(QStringLiteral("FrmLiqMulta"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Multas") : titulo);
    ayuda::asigno(this, ayuda::Tema::Multas);
    setScreenFrame(this);
    setMouseTracking(true);
    // Default presentation: a modal FrmOpPresIntMul for the chosen type, whose form callback
    // prints the payment form of this screen's current row, the one being presented, since the
    // modal dialog keeps this screen from being used meanwhile.
    presentacion_ = [this](QWidget* p, const QString& comentario, int tipo) {
        FrmOpPresIntMul f(p, s_, tipo);
        f.setComentario(comentario);
        f.setFormulario([this] { cargoFormulas(); });
        f.exec();
    };

    grdDatos_ = new QTableWidget(0, 5, this);
    grdDatos_->setObjectName(QStringLiteral("grdDatos"));
    grdDatos_->setHorizontalHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Nro res"), QStringLiteral("Número"),
                                          QStringLiteral("Fecha pago"), QStringLiteral("Importe ")});
    grdDatos_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDatos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatos_->verticalHeader()->hide();
    grdDatos_->horizontalHeader()->setSectionsClickable(true);
    grdDatos_->setMouseTracking(true);
    grdDatos_->viewport()->setMouseTracking(true);
    setTag(grdDatos_, QStringLiteral(";ENABLED=%0%1%;"));

    fmeDatos_ = new QGroupBox(QStringLiteral("Datos"), this);
    fmeDatos_->setObjectName(QStringLiteral("fmeDatos"));
    fmeDatos_->setMouseTracking(true);
    cboTipoMulta_ = new QComboBox(fmeDatos_);
    cboTipoMulta_->setObjectName(QStringLiteral("cboTipoMulta"));
    setTag(cboTipoMulta_, QStringLiteral(";ENABLED=%2%3%;DEF=0;REQ=SI;"));
    txtNroRes_ = caja(fmeDatos_, QStringLiteral("txtNroRes"), 8, 0, 99999999, QStringLiteral("00000000"));
    // Limits of the five expedient parts in grid order: for example the fourth part (Año) takes 4
    // digits between 1992 and 2900, and the second a single digit, 0 or 1.
    const int largos[] = {5, 1, 7, 4, 4};
    const double minimos[] = {0, 0, 0, 1992, 0};
    const double maximos[] = {99999, 1, 9999999, 2900, 9999};
    const char* mascaras[] = {"00000", "0", "0000000", "0000", "0000"};
    for (int i = 0; i < 5; ++i)
        txtNroExp_[size_t(i)] =
            caja(fmeDatos_, QStringLiteral("txtNroExp%1").arg(i + 1), largos[i], minimos[i], maximos[i], QString::fromLatin1(mascaras[i]));
    // A sixth, hidden part of up to two characters; its key filter maps any key that is not a
    // letter or digit to 0, and it is left out of the grid layout.
    auto* doble = new ValidTextBox(fmeDatos_);
    doble->setObjectName(QStringLiteral("txtNroExp6"));
    doble->setMaxLength(2);
    doble->setKeyFilter([](int k) { return QChar(k).isLetterOrNumber() ? k : 0; });
    doble->hide();
    txtNroExp_[5] = doble;
    txtFechaPago_ = new DateEdit(fmeDatos_);
    txtFechaPago_->setObjectName(QStringLiteral("txtFechaPago"));
    setTag(txtFechaPago_, QStringLiteral(";ENABLED=%2%3%;DEF=;REQ=SI;"));
    txtTotalImp_ = campoImporte(fmeDatos_, QStringLiteral("txtTotalImp"), importeMultaConMasDeUnDecimal());
    setTag(txtTotalImp_, QStringLiteral(";ENABLED=%2%3%;DEF=;REQ=SI;"));

    // Hovering this icon shows fraAyuda_ (see eventFilter); its VISIBLE pattern is the data
    // fields' ENABLED pattern.
    imgAyuda_ = new QLabel(fmeDatos_);
    imgAyuda_->setPixmap(iconoAyuda().pixmap(20, 20));
    imgAyuda_->setObjectName(QStringLiteral("imgAyuda"));
    imgAyuda_->setToolTip(QStringLiteral("Ayuda Rápida"));
    setTag(imgAyuda_, QStringLiteral(";VISIBLE=%2%3%;"));
    imgAyuda_->installEventFilter(this);

    auto* g = new QGridLayout(fmeDatos_);
    agregoCampo(g, 0, 0, QStringLiteral("Tipo de multa"), cboTipoMulta_, 5);
    agregoCampo(g, 1, 0, QStringLiteral("Nro de &resolución"), txtNroRes_, 2);
    g->addWidget(imgAyuda_, 1, 3);
    g->addWidget(etiqueta(QStringLiteral("Nro de &expediente"), txtNroExp_[0], fmeDatos_), 3, 0);
    // Each part's caption stands over its own box.
    const char* partes[] = {"Caract", "Tipo", "Número", "Año", "Alc"};
    for (int i = 0; i < 5; ++i) {
        auto* parte = new QLabel(QString::fromUtf8(partes[i]), fmeDatos_);
        parte->setObjectName(QStringLiteral("lblNroExp%1").arg(i + 1));
        g->addWidget(parte, 2, 1 + i, Qt::AlignHCenter | Qt::AlignBottom);
        g->addWidget(txtNroExp_[size_t(i)], 3, 1 + i);
    }
    agregoCampo(g, 4, 0, QStringLiteral("Fecha de pago"), txtFechaPago_, 2);
    agregoCampo(g, 5, 0, QStringLiteral("Importe de Multa"), txtTotalImp_, 2);

    fraAyuda_ = new QGroupBox(QStringLiteral("Ayuda Rápida"), this);
    fraAyuda_->setObjectName(QStringLiteral("fraAyuda"));
    auto* ayuda = new QLabel(
        QStringLiteral(" En caso de tener resolución de la autoridad de aplicación tenga bien consignar el Nro. de resolución y el Nro. "
                       "de expediente correspondiente, sino solo incorpore tipo de multa, fecha de pago e importe."),
        fraAyuda_);
    ayuda->setWordWrap(true);
    (new QVBoxLayout(fraAyuda_))->addWidget(ayuda);
    fraAyuda_->hide();

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->addButton(QStringLiteral("Agre"), QStringLiteral(";ACC=A;ENABLED=%1%4%;VISIBLE=%1%4%;"), QStringLiteral("Agregar"));
    cmdMant_->addButton(QStringLiteral("Mod"), QStringLiteral(";ACC=M;ENABLED=1;VISIBLE=1;DEF=;"), QStringLiteral("Modificar"));
    cmdMant_->addButton(QStringLiteral("Elim"), QStringLiteral(";ACC=E;ENABLED=1;VISIBLE=1;"), QStringLiteral("Eliminar"));
    cmdMant_->addButton(QStringLiteral("Acep"), QStringLiteral(";ACC=O;ENABLED=%2%3%1;VISIBLE=%2%3%;"), QStringLiteral("Aceptar"));
    cmdMant_->addButton(QStringLiteral("Canc"), QStringLiteral(";ACC=C;ENABLED=%2%3%1;VISIBLE=%2%3%;"), QStringLiteral("Cancelar"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=%1%4%;VISIBLE=%1%4%;"));
    cmdMant_->addButton(QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=%1%0%;VISIBLE=%1%0%;"), QStringLiteral("Imprimir"));
    cmdMant_->addButton(QStringLiteral("ImpF"), QStringLiteral(";ACC=FG;ENABLED=%1%0%;VISIBLE=%1%0%;"),
                        QStringLiteral("Imprimir Formulario"));
    ayuda::asigno(cmdMant_->buttonFor(QStringLiteral("FG")), ayuda::Tema::PresentacionMulta);
    // Without edit rights, Agregar, Modificar and Eliminar get tags with empty ENABLED and VISIBLE
    // values in place of the ones just set.
    if (!permitoEditar) {
        for (const char* acc : {"A", "M", "E"})
            setTag(cmdMant_->buttonFor(QString::fromLatin1(acc)), QStringLiteral(";ACC=%1;ENABLED=;VISIBLE=;").arg(QLatin1StringView(acc)));
    }

    hbox({{vbox({{grdDatos_, 1}, fmeDatos_, fraAyuda_}), 1}, cmdMant_}, this);

    // With mouse tracking on, these widgets receive MouseMove without a button pressed, so moving
    // off the help icon over any of them hides the help frame.
    for (QWidget* w : {static_cast<QWidget*>(grdDatos_->viewport()), static_cast<QWidget*>(fmeDatos_)})
        w->installEventFilter(this);
    installEventFilter(this);
    connect(cmdMant_, &ButtonColumn::action, this, &FrmLiqMulta::accion);
    // mostrando_ keeps a refill of the grid from loading each row in passing; cargarLista shows
    // the chosen row once, at its end.
    connect(grdDatos_, &QTableWidget::currentCellChanged, this, [this] {
        if (!mostrando_)
            mostrarMulta();
    });
    // Columns are passed 1-based to marcoColumna; the reload keeps the same fine selected under
    // the new order.
    connect(grdDatos_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        orden_ = marcoColumna(orden_, columna + 1);
        cargarLista(true);
    });

    // The combo is filled before the first load, since mostrarMulta looks the row's type up among
    // its items.
    tipos_ = leoTiposMulta(s_.db.sistema);
    for (const TipoMulta& t : tipos_)
        cboTipoMulta_->addItem(t.descrip, t.codigo);
    cargarLista(false);
}

void FrmLiqMulta::inicializo(QWidget* parent, Session& session, const QString& titulo)
{
    // An Error raised while building or running the screen is shown over parent instead of
    // propagating.
    try {
        FrmLiqMulta f(parent, session, titulo, true);
        f.exec();
    } catch (const Error& e) {
        msg::showError(parent, e.message());
    }
}

int FrmLiqMulta::tipoSeleccionado() const
{
    // 0 when the combo has nothing selected; otherwise the code stored as the item's data.
    return cboTipoMulta_->currentIndex() < 0 ? 0 : cboTipoMulta_->currentData().toInt();
}

int FrmLiqMulta::tipoActual() const
{
    const int r = grdDatos_->currentRow();
    // The type read from the current row; since the screen keeps one fine per type, it identifies
    // the fine across reloads and sorts.
    return r < 0 || r >= int(filas_.size()) ? 0 : int(filas_[size_t(r)].integer(u"Tipo"));
}

void FrmLiqMulta::aplicoModo()
{
    applyMode(this, modo_);
    // The quick help is only offered while adding or editing.
    if (modo_ != 2 && modo_ != 3)
        fraAyuda_->hide();
}

void FrmLiqMulta::cargarLista(bool mantener)
{
    // Read before filas_ is replaced, so the fine that was current can be found again in the new
    // order; with mantener false the first row is taken.
    const int recordado = mantener ? tipoActual() : 0;
    filas_ = cargoMultas(s_.db.aplicacion, s_.current, orden_);
    mostrando_ = true;
    grdDatos_->setRowCount(int(filas_.size()));
    // Example: rows of types 1, 2 and 3 with type 2 current; after a reverse sort the loop finds
    // type 2 at row 1 and selects it. With no remembered type or no match the first row is
    // current, and none when the list is empty.
    int elegida = filas_.empty() ? -1 : 0;
    for (int i = 0; i < int(filas_.size()); ++i) {
        const Multa m = multaDeFila(filas_[size_t(i)]);
        // The grid shows only the third expedient part, the number; a fine without an amount gets
        // an empty cell.
        const QStringList celdas{QString::number(m.tipo), m.nroRes, m.expediente[2], formatFecha(m.fechaPago),
                                 m.importe ? m.importe->texto() : QString()};
        for (int c = 0; c < celdas.size(); ++c) {
            auto* item = new QTableWidgetItem(celdas[c]);
            if (c != 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdDatos_->setItem(i, c, item);
        }
        if (recordado != 0 && m.tipo == recordado)
            elegida = i;
    }
    if (elegida >= 0)
        grdDatos_->setCurrentCell(elegida, 0);
    mostrando_ = false;
    // Browsing switches between modes 1 and 4 with the row count; adding or editing (2, 3) is left
    // as it is.
    if (modo_ == 1 && filas_.empty())
        modo_ = 4;
    else if (modo_ == 4 && !filas_.empty())
        modo_ = 1;
    aplicoModo();
    mostrarMulta();
}

void FrmLiqMulta::mostrarMulta()
{
    const int r = grdDatos_->currentRow();
    // What is being edited stays as typed.
    if (modo_ == 3)
        return;
    // The expedient boxes, the hidden sixth one included, are cleared in every case that goes on,
    // before being filled or left empty.
    for (ValidTextBox* c : txtNroExp_)
        c->clear();
    // Adding shows an empty frame even when a row is current.
    if (r < 0 || r >= int(filas_.size()) || modo_ == 2) {
        clearFrame(fmeDatos_);
        return;
    }
    const Multa m = multaDeFila(filas_[size_t(r)]);
    cboTipoMulta_->setCurrentIndex(findComboItem(cboTipoMulta_, m.tipo));
    txtNroRes_->setText(m.nroRes);
    txtNroRes_->reformat();
    for (int i = 0; i < 5; ++i) {
        txtNroExp_[size_t(i)]->setText(m.expediente[size_t(i)]);
        txtNroExp_[size_t(i)]->reformat();
    }
    txtNroExp_[5]->setText(m.doble);
    txtFechaPago_->setDate(m.fechaPago);
    txtTotalImp_->setImporte(m.importe);
}

Multa FrmLiqMulta::multaTipeada() const
{
    Multa m;
    m.tipo = tipoSeleccionado();
    m.nroRes = txtNroRes_->text().trimmed();
    for (int i = 0; i < 5; ++i)
        m.expediente[size_t(i)] = txtNroExp_[size_t(i)]->text().trimmed();
    // The sixth part is stored as "00" whatever the hidden box holds.
    m.doble = QStringLiteral("00");
    m.fechaPago = txtFechaPago_->date();
    m.importe = txtTotalImp_->importe();
    return m;
}

QWidget* FrmLiqMulta::control(multa::Campo campo) const
{
    switch (campo) {
    case multa::Campo::Tipo:
        return cboTipoMulta_;
    case multa::Campo::Resolucion:
        return txtNroRes_;
    case multa::Campo::Expediente:
        // A refusal of the expedient puts the focus on its first part.
        return txtNroExp_[0];
    case multa::Campo::FechaPago:
        return txtFechaPago_;
    case multa::Campo::Importe:
        return txtTotalImp_;
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

void FrmLiqMulta::accion(const QString& acc)
{
    if (acc == u"A") {
        // mostrarMulta in mode 2 empties the frame and the expedient boxes, so the entry starts
        // blank.
        modo_ = 2;
        aplicoModo();
        clearFrame(fmeDatos_);
        mostrarMulta();
        focusControl(cboTipoMulta_);
    } else if (acc == u"M") {
        // Editing needs a current fine; its type is kept in tipoAnterior_ because the type itself
        // may be changed and guardarMulta must still find the stored row.
        if (tipoActual() == 0)
            return;
        tipoAnterior_ = tipoActual();
        modo_ = 3;
        aplicoModo();
        focusControl(cboTipoMulta_);
    } else if (acc == u"E") {
        elimino();
    } else if (acc == u"O") {
        acepto();
    } else if (acc == u"C") {
        // Cancel drops what was typed by reloading the frame from the current row in browsing
        // mode.
        modo_ = filas_.empty() ? 4 : 1;
        aplicoModo();
        mostrarMulta();
    } else if (acc == u"S") {
        modo_ = filas_.empty() ? 4 : 1;
        // QDialog::reject is called directly, since this class's reject would route back into
        // accion.
        QDialog::reject();
    } else if (acc == u"I") {
        imprimirDetalle();
    } else if (acc == u"FG") {
        presento();
    }
}

void FrmLiqMulta::elimino()
{
    const int tipo = tipoActual();
    // Nothing happens without a current fine or when the user declines.
    if (tipo == 0 || !msg::confirm(this, QStringLiteral("¿Confirma eliminación?"), QString()))
        return;
    try {
        eliminoMulta(s_.db.aplicacion, s_.current, tipo);
    } catch (const Error& e) {
        msg::showError(this, e.message());
    }
    // A failed delete is reported but the list is still reloaded, so the grid shows what the
    // database holds; cargarLista moves to mode 4 if no rows remain.
    modo_ = 1;
    cargarLista(false);
}

void FrmLiqMulta::acepto()
{
    // Checks run in order and stop at the first stage that refuses: required fields, then
    // validoMulta on the typed values, then verificarMulta against the stored fines.
    if (!checkRequired(fmeDatos_))
        return;
    const Multa m = multaTipeada();
    try {
        validoMulta(m);
    } catch (const multa::Rechazo& e) {
        msg::showInfo(this, e.message());
        // A refusal may name the field at fault; its control then takes the focus.
        if (e.campo())
            focusControl(control(*e.campo()));
        return;
    }
    const bool alta = modo_ == 2;
    // The verification leaves the focus on the type, whatever it refused.
    const std::vector<multa::Rechazo> fallas = verificarMulta(s_.db.aplicacion, s_.current, m, alta);
    for (const multa::Rechazo& f : fallas) {
        msg::showInfo(this, f.message());
        focusControl(cboTipoMulta_);
    }
    if (!fallas.empty())
        return;
    try {
        guardarMulta(s_.db.aplicacion, s_.current, m, alta, tipoAnterior_);
    } catch (const Error& e) {
        // A duplicate key is shown as a warning, any other Error as an error; both keep the entry
        // open with what was typed.
        if (e.kind() == err::DuplicateKey)
            msg::showWarning(this, e.message());
        else
            msg::showError(this, e.message());
        return;
    }
    modo_ = 1;
    // Pointing the grid at the saved fine first lets cargarLista(true) remember its type: editing
    // type 1 into type 3, the loop finds the row whose Tipo is 3 and makes it current, so the
    // second reload selects it again. If no row matches, row 0 is used; mostrando_ keeps this step
    // from loading the frame.
    mostrando_ = true;
    // The saved fine becomes the current row.
    filas_ = cargoMultas(s_.db.aplicacion, s_.current, orden_);
    int fila = 0;
    for (int i = 0; i < int(filas_.size()); ++i)
        if (filas_[size_t(i)].integer(u"Tipo") == m.tipo)
            fila = i;
    // The row count is set first so setCurrentCell has a row to land on.
    grdDatos_->setRowCount(int(filas_.size()));
    grdDatos_->setCurrentCell(fila, 0);
    mostrando_ = false;
    cargarLista(true);
}

void FrmLiqMulta::imprimirDetalle()
{
    const int r = grdDatos_->currentRow();
    if (r < 0 || r >= int(filas_.size()))
        return;
    try {
        // Any Error here, from this check, the row's data or the print, closes the screen after
        // its message.
        verificoFuenteBarras();
        const Multa m = multaDeFila(filas_[size_t(r)]);
        const DatosImpresoMulta d{s_.agent.cuit,   s_.agent.razonSocial, textoTipoMulta(tipos_, m.tipo),
                                  s_.current.anio, s_.current.periodo,   s_.paths.appDir};
        imprimirReporte(this, s_, pedidoDetalleMulta(s_.db.aplicacion, d, m));
    } catch (const Error& e) {
        msg::showError(this, e.message());
        QDialog::reject();
    }
}

void FrmLiqMulta::cargoFormulas()
{
    const int r = grdDatos_->currentRow();
    if (r < 0 || r >= int(filas_.size()))
        return;
    try {
        const Multa m = multaDeFila(filas_[size_t(r)]);
        const DatosImpresoMulta d{s_.agent.cuit,   s_.agent.razonSocial, textoTipoMulta(tipos_, m.tipo),
                                  s_.current.anio, s_.current.periodo,   s_.paths.appDir};
        // The payment form also takes the barcode table of the system database, the declaration's
        // activity and the barcode type of the fine's type.
        imprimirReporte(this, s_,
                        pedidoFormularioPago(s_.db.aplicacion, cargoTablaBarras(s_.db.sistema), d, m, s_.current.actividad,
                                             tipoBarraMulta(tipos_, m.tipo)));
    } catch (const Error& e) {
        // Unlike the detail print, a failure here only shows the message and leaves the screen
        // open.
        msg::showError(this, e.message());
    }
}

void FrmLiqMulta::presento()
{
    const int r = grdDatos_->currentRow();
    if (r < 0 || r >= int(filas_.size()))
        return;
    try {
        // The business name is checked first, then the payment date, which must not be before
        // today; a refused date points the warning at the date field.
        verificoRazonSocial(s_.agent.razonSocial);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        return;
    }
    const Multa m = multaDeFila(filas_[size_t(r)]);
    try {
        verificoFechaProceso(m.fechaPago);
    } catch (const Error& e) {
        msg::showWarning(this, e.message(), txtFechaPago_);
        return;
    }
    // After the presentation dialog closes, the list is reloaded keeping the same fine selected.
    presentacion_(this, comentarioPresentacionMulta(s_.current.anio, s_.current.periodo), m.tipo);
    cargarLista(true);
}

bool FrmLiqMulta::eventFilter(QObject* o, QEvent* e)
{
    // Entering the help icon shows the quick help; entering or moving over the dialog, the grid or
    // the data frame hides it. Every event still goes on to QDialog::eventFilter, so none is
    // consumed here.
    if (o == imgAyuda_ && e->type() == QEvent::Enter)
        fraAyuda_->show();
    else if ((o == this || o == grdDatos_->viewport() || o == fmeDatos_) && (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove))
        fraAyuda_->hide();
    return QDialog::eventFilter(o, e);
}

void FrmLiqMulta::reject()
{
    // Esc cancels an entry first; browsing, it leaves the screen.
    accion(modo_ == 2 || modo_ == 3 ? QStringLiteral("C") : QStringLiteral("S"));
}

} // namespace velda
