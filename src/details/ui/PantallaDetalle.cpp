/*
 * Shows the records of one Tipo in a sortable, searchable table, next to a frame for the buyer's
 * name and document, a frame for the operation and a button that opens FrmDomicilio for the
 * current row. modo_ (Vacia, Consulta, Alta or Modificacion) is set by accion and muestro and
 * passed to applyMode after each change. In Consulta, moving the current row shows that record.
 * Accepting validates, runs chequeo, saves with guardo, reloads the model and selects the saved
 * row. Each action that changes data compares generadaSinCambios before and after, and warns when
 * the declaration stops being unchanged.
 */
#include "PantallaDetalle.h"

#include "DetailScreens.h"
#include "FrmDomicilio.h"

#include "forms/Formats.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/ButtonColumn.h"
#include "forms/ui/Campos.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "printing/Pedidos.h"
#include "shell/Session.h"
#include "shell/ui/Impresion.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda::detalle::ui {

namespace {
const QString kTagDatos = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
constexpr int kTwipsPorPixel = 15;
} // namespace

// The constructor only stores its arguments. The widgets exist only after construyo, which must
// run before any other method uses them.
PantallaDetalle::PantallaDetalle(QWidget* parent, Session& s, Tipo tipo) : QDialog(parent), s_(s), tipo_(tipo) {}

void PantallaDetalle::construyo(const QString& nombre, const QString& titulo, const QString& tituloDatos, const QString& tituloOperacion,
                                const QString& tituloDomicilio)
{
    setObjectName(nombre);
    setWindowTitle(titulo);
    setListFrame(this);
    setWindowIcon(iconoLista());
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    principal->addLayout(izquierda, 1);

    // Above the list: the find box, what it found, and how many records there are.
    auto* barra = new QHBoxLayout;
    txtBuscar_ = new QLineEdit(this);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    // The placeholder names a factura for Corralones and an expediente for the other type.
    txtBuscar_->setPlaceholderText(QStringLiteral("nombre, documento, %1 o N°")
                                       .arg(tipo_ == Tipo::Corralones ? QStringLiteral("factura") : QStringLiteral("expediente")));
    txtBuscar_->setToolTip(
        QStringLiteral("Busca en la lista (Ctrl+B); Enter o F3 pasa a la siguiente coincidencia, Mayús+F3 a la anterior"));
    txtBuscar_->setClearButtonEnabled(true);
    setTag(txtBuscar_, QStringLiteral(";ENABLED=%0%;"));
    auto* lblBuscar = new QLabel(QStringLiteral("&Buscar:"), this);
    lblBuscar->setBuddy(txtBuscar_);
    lblCoincidencias_ = new QLabel(this);
    lblCoincidencias_->setObjectName(QStringLiteral("lblCoincidencias"));
    lblRegistros_ = new QLabel(this);
    lblRegistros_->setObjectName(QStringLiteral("lblRegistros"));
    barra->addWidget(lblBuscar);
    barra->addWidget(txtBuscar_, 1);
    barra->addWidget(lblCoincidencias_, 1);
    barra->addWidget(lblRegistros_);
    izquierda->addLayout(barra);
    buscando_ = new QTimer(this);
    buscando_->setSingleShot(true);
    // Each keystroke drops the cached matches and restarts the timer. Quick typing therefore runs
    // a single search, 150 ms after the last key.
    buscando_->setInterval(150); // one search once the typing pauses
    connect(buscando_, &QTimer::timeout, this, [this] { busco(0); });
    connect(txtBuscar_, &QLineEdit::textChanged, this, [this] {
        coincidencias_.reset();
        buscando_->start();
    });
    // The first Enter after typing goes to the first match from here; the next ones go on.
    connect(txtBuscar_, &QLineEdit::returnPressed, this, [this] { busco(coincidencias_ ? +1 : 0); });
    auto* atajo = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    connect(atajo, &QShortcut::activated, this, [this] {
        // The shortcut does nothing while the find box is disabled by the current mode.
        if (txtBuscar_->isEnabled()) {
            txtBuscar_->setFocus();
            txtBuscar_->selectAll();
        }
    });

    grdDatos_ = new QTableView(this);
    grdDatos_->setObjectName(QStringLiteral("grdDatos"));
    setTag(grdDatos_, QStringLiteral(";ENABLED=%0%;"));
    modelo_ = new ListaDetalle(s_.db.aplicacion, s_.current, tipo_, this);
    grdDatos_->setModel(modelo_);
    grdDatos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDatos_->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDatos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDatos_->setAlternatingRowColors(true);
    // All rows have a fixed height of one text line plus 6 pixels.
    grdDatos_->verticalHeader()->setDefaultSectionSize(grdDatos_->fontMetrics().height() + 6);
    grdDatos_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdDatos_->verticalHeader()->hide();
    const auto& columnas = columnasLista(tipo_);
    // The designed widths were for a smaller font: scale them by the character
    // width, and never below the heading.
    const double escala = grdDatos_->fontMetrics().averageCharWidth() / 5.0;
    int ancho = 0;
    for (int i = 0; i < int(columnas.size()); ++i) {
        const int cabecera = grdDatos_->horizontalHeader()->fontMetrics().horizontalAdvance(columnas[size_t(i)].titulo) + 40;
        // For example, a column of 1500 twips is 100 pixels. With averageCharWidth 7 the scale is
        // 1.4, giving 140 pixels, unless the heading plus 40 pixels is wider.
        const int w = std::max(int(columnas[size_t(i)].anchoTwips / kTwipsPorPixel * escala), cabecera);
        grdDatos_->setColumnWidth(i, w);
        ancho += w;
    }
    // The table is at least as wide as all its columns, plus 24 pixels for the frame and scroll
    // bar.
    grdDatos_->setMinimumSize(ancho + 24, 190);
    // A wider window gives the room to the name.
    grdDatos_->horizontalHeader()->setSectionResizeMode(ListaDetalle::kColumnaNombre, QHeaderView::Stretch);
    grdDatos_->horizontalHeader()->setSortIndicator(ListaDetalle::kColumnaNombre, Qt::AscendingOrder);
    grdDatos_->horizontalHeader()->setSortIndicatorShown(true);
    grdDatos_->setSortingEnabled(true);
    izquierda->addWidget(grdDatos_, 1);

    // The buyer's (or contracting party's) frame.
    fraDatos_ = new QGroupBox(tituloDatos, this);
    fraDatos_->setObjectName(QStringLiteral("fraDatos"));
    auto* g = new QGridLayout(fraDatos_);
    txtNombre_ = campoTexto(fraDatos_, QStringLiteral("txtCom_ApellidoNombre"), 50);
    setTag(txtNombre_, kTagDatos);
    auto* lblNombre = new QLabel(QStringLiteral("Apellido y Nombre / Razón Social :"), fraDatos_);
    lblNombre->setBuddy(txtNombre_);
    g->addWidget(lblNombre, 0, 0);
    g->addWidget(txtNombre_, 0, 1, 1, 3);
    cboTipoDoc_ = new QComboBox(fraDatos_);
    cboTipoDoc_->setObjectName(QStringLiteral("cboTipoDoc"));
    setTag(cboTipoDoc_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;DEF=-1;"));
    // tiposDoc_ is kept for configuroDocumento, which reads it on every type change.
    tiposDoc_ = tiposDocumento(s_.db.aplicacion, tipo_);
    llenoTiposDocumento(cboTipoDoc_, tiposDoc_);
    auto* lblTipo = new QLabel(QStringLiteral("Tipo de document&o:"), fraDatos_);
    lblTipo->setBuddy(cboTipoDoc_);
    g->addWidget(lblTipo, 1, 0);
    g->addWidget(cboTipoDoc_, 1, 1);
    lblNroDoc_ = new QLabel(QStringLiteral("Número :"), fraDatos_);
    lblNroDoc_->setObjectName(QStringLiteral("lblNroDoc"));
    lblNroDoc_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDocCUIT_ = new CuitEdit(fraDatos_);
    txtDocCUIT_->setObjectName(QStringLiteral("txtDocCUIT"));
    txtDocCUIT_->setProperty("label", QStringLiteral("Número"));
    setTag(txtDocCUIT_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;REQ=SI;"));
    txtNroDoc_ = new ValidTextBox(fraDatos_);
    txtNroDoc_->setObjectName(QStringLiteral("txtNroDoc"));
    txtNroDoc_->setProperty("label", QStringLiteral("Número"));
    setTag(txtNroDoc_, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;REQ=SI;"));
    g->addWidget(lblNroDoc_, 1, 2);
    g->addWidget(txtDocCUIT_, 1, 3); // both in the same place; at most one is shown
    g->addWidget(txtNroDoc_, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    izquierda->addWidget(fraDatos_);

    fraOperacion_ = new QGroupBox(tituloOperacion, this);
    fraOperacion_->setObjectName(QStringLiteral("FraDatosOperacion"));
    armoOperacion(new QGridLayout(fraOperacion_));
    izquierda->addWidget(fraOperacion_);

    cmdDomicilio_ = new QPushButton(tituloDomicilio, this);
    cmdDomicilio_->setObjectName(QStringLiteral("cmdDomicilio"));
    cmdDomicilio_->setAutoDefault(false);
    setTag(cmdDomicilio_, QStringLiteral(";ENABLED=%0%94%;"));
    izquierda->addWidget(cmdDomicilio_);

    cmdMant_ = new ButtonColumn(this);
    cmdMant_->setObjectName(QStringLiteral("cmdMant"));
    cmdMant_->addButton(QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    cmdMant_->addButton(QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;"));
    cmdMant_->addButton(QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
    cmdMant_->addButton(QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=0;VISIBLE=0;"),
                        QStringLiteral("Imprimir el papel de trabajo"));
    QToolButton* importar = cmdMant_->addButton(QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;"));
    const bool corralones = tipo_ == Tipo::Corralones;
    ayuda::asigno(this, corralones ? ayuda::Tema::Corralones : ayuda::Tema::Obras);
    ayuda::asigno(importar, corralones ? ayuda::Tema::ImportacionCorralones : ayuda::Tema::ImportacionObras);
    QToolButton* exportar = cmdMant_->addButton(QStringLiteral("Exportar"), QStringLiteral(";ACC=EXPORTAR;ENABLED=%0%;VISIBLE=%0%4%;"),
                                                QStringLiteral("Exportar como archivo de importación"));
    ayuda::asigno(exportar, ayuda::Tema::RevisarExportar);
    cmdMant_->addButton(QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    cmdMant_->addButton(QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    cmdMant_->addButton(QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;"));
    principal->addWidget(cmdMant_);

    connect(cmdMant_, &ButtonColumn::action, this, &PantallaDetalle::accion);
    connect(cboTipoDoc_, &QComboBox::currentIndexChanged, this, [this] { configuroDocumento(); });
    connect(cmdDomicilio_, &QPushButton::clicked, this, &PantallaDetalle::abroDomicilio);
    // Only moves made in Consulta show a record. mostrando_ ignores the moves that muestro makes
    // itself, which would otherwise call it again from inside.
    connect(grdDatos_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (modo_ == Modo::Consulta && !mostrando_)
            muestro();
    });
    // A model reset happens on every recargo. cuento then refreshes the count and drops stale
    // matches.
    connect(modelo_, &QAbstractItemModel::modelReset, this, &PantallaDetalle::cuento);
    cuento();
    connect(grdDatos_->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        // The model re-read itself in the new order; show its first row.
        if (modo_ == Modo::Consulta || modo_ == Modo::Vacia) {
            grdDatos_->setCurrentIndex(modelo_->index(0, 0));
            muestro();
        }
    });

    // At start, the first row is selected if there is one, and muestro picks Consulta or Vacia.
    configuroDocumento();
    if (modelo_->rowCount() > 0)
        grdDatos_->setCurrentIndex(modelo_->index(0, 0));
    muestro();
}

void PantallaDetalle::aplicoModo()
{
    applyMode(this, int(modo_));
}

int PantallaDetalle::codigoActual() const
{
    const int fila = grdDatos_->currentIndex().row();
    // Without a current row the result is -1.
    return fila < 0 ? -1 : modelo_->codigo(fila);
}

void PantallaDetalle::configuroDocumento()
{
    const std::optional<DocumentType> t = velda::configuroDocumento(cboTipoDoc_, tiposDoc_, txtNroDoc_, txtDocCUIT_, lblNroDoc_);
    // controlCUIT_ is true only when a type is chosen and that type needs the CUIT check. It
    // decides which of the two number entries documentoTipeado, muestroDocumento and control use.
    controlCUIT_ = t && t->controlCUIT;
}

void PantallaDetalle::muestroModal()
{
    placeWindow(this, 2, 3);
    exec();
}

bool PantallaDetalle::validoEntradas()
{
    // Only the CUIT entry is checked here, and only while it is shown.
    return !txtDocCUIT_->isVisible() || txtDocCUIT_->validar();
}

std::optional<int> PantallaDetalle::tipoDocElegido() const
{
    const int idx = cboTipoDoc_->currentIndex();
    if (idx < 0)
        return std::nullopt;
    return cboTipoDoc_->itemData(idx).toInt();
}

QString PantallaDetalle::documentoTipeado() const
{
    if (!tipoDocElegido())
        return {};
    // The document number is empty whenever no type is chosen.
    return controlCUIT_ ? txtDocCUIT_->text() : txtNroDoc_->text();
}

void PantallaDetalle::muestroDocumento(const std::optional<int>& tipo, const QString& numero)
{
    if (!tipo) {
        cboTipoDoc_->setCurrentIndex(-1);
        configuroDocumento();
        return;
    }
    cboTipoDoc_->setCurrentIndex(findComboItem(cboTipoDoc_, *tipo));
    // The type must be configured before the number is written, because controlCUIT_ picks the
    // entry that receives it.
    configuroDocumento();
    if (controlCUIT_)
        txtDocCUIT_->setText(numero);
    else
        txtNroDoc_->setText(numero);
}

void PantallaDetalle::muestro()
{
    // mostrando_ stays set for the whole call, so the row changes made here do not call muestro
    // again.
    mostrando_ = true;
    cboTipoDoc_->setCurrentIndex(-1);
    configuroDocumento();
    bool hay = modelo_->rowCount() > 0;
    if (hay) {
        int fila = grdDatos_->currentIndex().row();
        if (fila < 0) {
            fila = 0;
            grdDatos_->setCurrentIndex(modelo_->index(0, 0));
        }
        try {
            // muestroRegistro returns false, or an Error is caught, when the record cannot be
            // shown. The frames are then cleared.
            hay = muestroRegistro(modelo_->codigo(fila));
        } catch (const Error& e) {
            msg::showError(this, e.message());
            hay = false;
        }
    }
    if (!hay) {
        clearFrame(fraDatos_);
        txtNombre_->clear();
        limpioOperacion();
        // A record that cannot be shown while rows exist still leaves Consulta, with the frames
        // blank.
        modo_ = modelo_->rowCount() > 0 ? Modo::Consulta : Modo::Vacia;
    } else {
        modo_ = Modo::Consulta;
    }
    aplicoModo();
    mostrando_ = false;
}

QWidget* PantallaDetalle::control(Campo campo) const
{
    switch (campo) {
    case Campo::ApellidoNombre:
        return txtNombre_;
    case Campo::TipoDocume:
        return cboTipoDoc_;
    case Campo::Documento:
        // The entry of the chosen type, the one shown.
        return controlCUIT_ ? static_cast<QWidget*>(txtDocCUIT_) : txtNroDoc_;
    default:
        return nullptr;
    }
}

void PantallaDetalle::muestroFalla(const Falla& f)
{
    QWidget* w = f.campo ? control(*f.campo) : nullptr;
    if (f.caja == Caja::Info)
        msg::showInfo(this, f.mensaje, w);
    else
        msg::showError(this, f.mensaje, w);
    if (w)
        focusControl(w);
}

void PantallaDetalle::accion(const QString& acc)
{
    if (acc == u"A") {
        // A full declaration is said before a record is typed, not after.
        try {
            if (const Resultado f = chequeoLugar(s_.db.aplicacion, s_.current, tipo_)) {
                muestroFalla(*f);
                return;
            }
        } catch (const Error& e) {
            msg::showError(this, e.message());
            return;
        }
        modo_ = Modo::Alta;
        // The type is reset before the frames are cleared, so the number entry matches "no type".
        cboTipoDoc_->setCurrentIndex(-1);
        configuroDocumento();
        aplicoModo();
        clearFrame(this, QStringLiteral("fraDatos"));
        clearFrame(this, QStringLiteral("FraDatosOperacion"));
        limpioOperacion();
        focusControl(txtNombre_);
    } else if (acc == u"M") {
        modo_ = Modo::Modificacion;
        aplicoModo();
        focusControl(txtNombre_);
    } else if (acc == u"E") {
        elimino();
    } else if (acc == u"I") {
        imprimirReporte(this, s_, pedidos::detalleDeclaracion(s_.current, s_.agent.razonSocial));
    } else if (acc == u"IMPORTAR") {
        // The import is followed by a reload and muestro even when it is not available, and then
        // any change is warned about.
        const bool generada = generadaSinCambios();
        if (const auto& abrir = abrirImportacion())
            abrir(this, s_, tipoDomicilio(tipo_));
        else
            msg::showInfo(this, QStringLiteral("Función no implementada aún"));
        modelo_->recargo();
        muestro();
        avisoCambio(generada);
    } else if (acc == u"EXPORTAR") {
        if (const auto& exportar = exportacion())
            exportar(this, s_, tipoDomicilio(tipo_));
        else
            msg::showInfo(this, QStringLiteral("Función no implementada aún"));
    } else if (acc == u"S") {
        salgo();
    } else if (acc == u"C") {
        if (modo_ == Modo::Alta) {
            // Vacia is only temporary. muestro then picks Consulta again if the table has rows.
            modo_ = Modo::Vacia;
            aplicoModo();
            clearFrame(this, QStringLiteral("fraDatos"));
        } else {
            modo_ = Modo::Consulta;
            aplicoModo();
        }
        muestro();
    } else if (acc == u"O") {
        acepto();
    }
}

void PantallaDetalle::acepto()
{
    // The CUIT check and the required fields of both frames come before chequeo and the database.
    if (!validoEntradas() || !checkRequired(fraDatos_) || !checkRequired(fraOperacion_))
        return;
    // Only Modificacion passes the current record's code. Alta passes none.
    const std::optional<int> codigo = modo_ == Modo::Modificacion ? std::optional<int>(codigoActual()) : std::nullopt;
    const bool generada = generadaSinCambios();
    try {
        if (auto f = chequeo(codigo)) {
            muestroFalla(*f);
            return;
        }
        const int guardado = guardo(codigo);
        modelo_->recargo();
        const int fila = modelo_->filaDe(guardado);
        // If filaDe returns a negative row for the saved code, the first row is selected instead.
        grdDatos_->setCurrentIndex(modelo_->index(std::max(fila, 0), 0));
        grdDatos_->scrollTo(grdDatos_->currentIndex());
    } catch (const ReglaError& e) {
        // A ReglaError carries its own field and box kind, so it is shown like a failed check.
        muestroFalla(Falla{e.message(), e.campo(), e.caja()});
        return;
    } catch (const Error& e) {
        // The save rolled back: the screen stays in its mode with what was typed.
        msg::showError(this, e.message());
        return;
    }
    modo_ = Modo::Consulta;
    muestro();
    avisoCambio(generada);
}

void PantallaDetalle::elimino()
{
    if (!msg::confirm(this, QStringLiteral("Está seguro de eliminar el Comprador?"), msg::kAtencion, false))
        return;
    const bool generada = generadaSinCambios();
    try {
        // An Error leaves the table and the form unchanged.
        eliminoRegistro(s_.db.aplicacion, s_.current, tipo_, codigoActual());
    } catch (const Error& e) {
        msg::showError(this, e.message()); // rolled back: the record and its address stay
        return;
    }
    modelo_->recargo();
    // After a delete, the first row becomes current.
    if (modelo_->rowCount() > 0)
        grdDatos_->setCurrentIndex(modelo_->index(0, 0));
    muestro();
    avisoCambio(generada);
}

bool PantallaDetalle::generadaSinCambios() const
{
    try {
        return detalle::generadaSinCambios(s_.db.aplicacion, s_.current);
    } catch (const Error&) {
        // A failed check counts as "not generated", so avisoCambio cannot warn after a change
        // whose check before it failed.
        return false; // the change itself will say what is wrong
    }
}

void PantallaDetalle::avisoCambio(bool generadaAntes)
{
    // The warning shows only when the state goes from unchanged before the action to changed after
    // it.
    if (generadaAntes && !generadaSinCambios())
        msg::showWarning(this, kAvisoGenerada);
}

void PantallaDetalle::abroDomicilio()
{
    const int fila = grdDatos_->currentIndex().row();
    // Without a current row, no address dialog opens.
    if (fila < 0)
        return;
    const Row r = modelo_->registro(fila);
    const bool generada = generadaSinCambios();
    // The row's code, document type and CUIT go to FrmDomicilio, which uses the last two to copy
    // the buyer's last address.
    FrmDomicilio::Ejecutar(this, s_, tipoDomicilio(tipo_), int(r.integer(u"Com_Codigo")), r.value(u"Com_TipoDocume"), r.value(u"Com_CUIT"));
    avisoCambio(generada);
}

void PantallaDetalle::salgo()
{
    Resultado f;
    try {
        f = controloSalida(s_.db.aplicacion, s_.current, tipo_);
    } catch (const Error& e) {
        msg::showError(this, e.message());
        return;
    }
    // A result from controloSalida keeps the screen open and shows its message.
    if (f) {
        msg::showError(this, f->mensaje);
        return;
    }
    QDialog::done(QDialog::Accepted);
}

void PantallaDetalle::cuento()
{
    lblRegistros_->setText(QStringLiteral("Registros: ") + formatNumero(double(modelo_->rowCount()), 0));
    coincidencias_.reset(); // the rows moved
    lblCoincidencias_->clear();
}

void PantallaDetalle::busco(int paso)
{
    // Searching works only in Consulta. Stopping the timer keeps a pending search and an Enter
    // from both running.
    if (modo_ != Modo::Consulta)
        return;
    buscando_->stop();
    const QString texto = txtBuscar_->text();
    if (texto.trimmed().isEmpty()) {
        coincidencias_.reset();
        lblCoincidencias_->clear();
        return;
    }
    // The matches are cached until the text changes or the model resets, so F3 and Enter only move
    // within them. lower_bound and upper_bound need filas in ascending order.
    if (!coincidencias_) {
        try {
            coincidencias_ = modelo_->busco(texto);
        } catch (const Error& e) {
            msg::showError(this, e.message());
            return;
        }
    }
    const std::vector<int>& filas = *coincidencias_;
    if (filas.empty()) {
        lblCoincidencias_->setText(QStringLiteral("No se encontró «%1»").arg(texto.trimmed()));
        return;
    }
    // From the current row on (paso 0 keeps it when it matches), round the list.
    const int actual = grdDatos_->currentIndex().row();
    // For example, with filas {2,5,9} and current row 5: paso 0 stays on 5 ("2 de 3"), +1 goes to
    // 9, and -1 goes to 2. From row 9, +1 wraps round to 2. With no current row (-1), -1 goes to
    // 9.
    size_t i = 0;
    if (paso < 0) {
        const auto it = std::lower_bound(filas.begin(), filas.end(), actual);
        i = it == filas.begin() ? filas.size() - 1 : size_t(it - filas.begin()) - 1;
    } else {
        const auto it =
            paso == 0 ? std::lower_bound(filas.begin(), filas.end(), actual) : std::upper_bound(filas.begin(), filas.end(), actual);
        i = it == filas.end() ? 0 : size_t(it - filas.begin());
    }
    grdDatos_->setCurrentIndex(modelo_->index(filas[i], ListaDetalle::kColumnaNombre));
    grdDatos_->scrollTo(grdDatos_->currentIndex(), QAbstractItemView::PositionAtCenter);
    lblCoincidencias_->setText(QStringLiteral("%1 de %2").arg(formatNumero(double(i + 1), 0), formatNumero(double(filas.size()), 0)));
}

void PantallaDetalle::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F3) {
        // F3 moves to the next match and Shift+F3 to the previous one, from any widget.
        busco(e->modifiers() & Qt::ShiftModifier ? -1 : +1);
        return;
    }
    // While editing, Enter accepts.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && editando()) {
        accion(QStringLiteral("O"));
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // no default button: Enter never leaves the screen
    QDialog::keyPressEvent(e);
}

void PantallaDetalle::reject()
{
    // Escape cancels an edit in progress. Otherwise it goes through the exit checks in salgo.
    if (editando())
        accion(QStringLiteral("C"));
    else
        accion(QStringLiteral("S"));
}

void PantallaDetalle::closeEvent(QCloseEvent* e)
{
    // The close box never closes the screen directly. It goes through reject, so an edit is
    // cancelled or the exit checks run. Only done(Accepted) in salgo closes the screen.
    e->ignore();
    reject();
}

} // namespace velda::detalle::ui
