/*
 * Dialog that drives the import of one record type: it shows the layout grid, lets the user edit
 * fixed-width positions, reads a chosen file through an Importador, shows the result log and
 * commits the staged records after a confirmation. The screen is a state machine in which muestro
 * derives every widget's visibility and enablement from Estado, and each button handler moves
 * between Inicial, Posiciones, Lectura, Resultados, Confirmacion and Visor. The reading runs
 * synchronously on the GUI thread, and the nested Progreso carries its status, progress bar and
 * ESC cancellation back to the widgets, pumping events only when the reading polls it. inicial
 * resets the Importador, the grid and the log, and it runs after the postal-code list and after
 * printing.
 */
#include "FrmImportacionS.h"

#include "details/ui/FrmCPostales.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/Icons.h"
#include "forms/ui/MsgLib.h"
#include "shell/Session.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda::importacion::ui {

namespace {

// Column indexes of grdDiseno_. cObs is hidden and holds each row's observation, which is shown in
// txtObs_ when the row becomes current.
enum Col { cNro, cConcepto, cTipo, cLargo, cDesde, cHasta, cObs };

// Positions take digits only, at most six.
class DelegadoPosicion : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* e = new QLineEdit(parent);
        // The pattern also accepts empty text, so the user can clear a position.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), e));
        return e;
    }
};

QPushButton* boton(const QString& texto, QWidget* parent)
{
    auto* b = new QPushButton(texto, parent);
    // The tooltip drops the mnemonic marker, so "&Guardar resultados" becomes "Guardar
    // resultados".
    b->setToolTip(QString(texto).remove(u'&'));
    return b;
}

} // namespace

// Progress of the reading on the screen: the status label, the bar, and ESC between lines.
class FrmImportacionS::Progreso : public importacion::Progreso {
public:
    // Holds a reference to the dialog, so it lives only on the stack of leo, inside the reading.
    explicit Progreso(FrmImportacionS& f) : f_(f) {}
    void estado(const QString& t) override
    {
        // The text of every line would repaint more often than the eye reads and cost
        // more than the reading: the record number is shown a few times a second.
        if (t == u"Verificando formato...")
            return;
        // A reading line is shown only when 100 ms have passed since the last one shown. The first
        // line always passes because the timer starts invalid. Every other status text is shown at
        // once.
        if (t.startsWith(importacion::kLeyendoRegistro)) {
            if (reloj_.isValid() && !reloj_.hasExpired(100))
                return;
            reloj_.start();
        }
        f_.lblEstado_->setText(t);
    }
    void avance(qint64 hecho, qint64 total) override
    {
        // QProgressBar takes int, so both values are clamped to INT_MAX. A larger total pins the
        // bar instead of wrapping to a negative value.
        f_.barra_->setMaximum(int(std::min<qint64>(total, INT_MAX)));
        f_.barra_->setValue(int(std::min<qint64>(hecho, INT_MAX)));
    }
    bool cancelar() override
    {
        // Pumping events here is what lets keyPressEvent receive ESC and set cancelar_ during the
        // reading. Without it, the flag would only be seen after the reading ended.
        QCoreApplication::processEvents();
        return f_.cancelar_;
    }
    // These message boxes are modal, so the reading waits until the user closes each one.
    void aviso(const QString& t) override { msg::showInfo(&f_, t); }
    void error(const QString& t) override { msg::showError(&f_, t); }

private:
    FrmImportacionS& f_;
    QElapsedTimer reloj_;
};

// The Importador constructor throws Error for a declaration that takes no detail records. The
// exception leaves this constructor before any widget is built, and it propagates out of Ejecutar.
FrmImportacionS::FrmImportacionS(QWidget* parent, Session& s, int idTipoReg)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), s_(s)
{
    setObjectName(QStringLiteral("FrmImportacionS"));
    imp_ = std::make_unique<Importador>(s.db.aplicacion, s.db.sistema, s.current, idTipoReg);
    // Both choosers can be replaced. An empty result cancels the action in seleccionoArchivo and
    // in guardoResultados.
    eligoArchivo = [this] {
        return abroArchivo(this, s_.settings, Settings::Archivos::Importacion, QStringLiteral("Archivo a importar"),
                           {filtroArchivosDeTexto()});
    };
    eligoDestinoLog = [this] {
        return guardoComo(this, s_.settings, Settings::Archivos::Listados, QStringLiteral("Guardar resultados"),
                          QStringLiteral("Archivos de texto (*.txt)"), QStringLiteral("txt"),
                          QStringLiteral("Resultado de la importación.txt"));
    };
    armo();
    setWindowTitle(QStringLiteral("Importación de Datos para ") + s.agent.razonSocial);
    ayuda::asigno(this, idTipoReg == 2 ? ayuda::Tema::ImportacionObras : ayuda::Tema::ImportacionCorralones);
    // inicial needs the widgets made by armo and the Importador made above, so it must come last.
    inicial();
}

FrmImportacionS::~FrmImportacionS()
{
    // The filter is installed on the whole application. It must be removed here in case the dialog
    // closes while the help panel is open.
    qApp->removeEventFilter(this);
}

void FrmImportacionS::Ejecutar(QWidget* parent, Session& s, int idTipoReg)
{
    FrmImportacionS f(parent, s, idTipoReg);
    f.exec();
}

void FrmImportacionS::armo()
{
    auto* principal = new QHBoxLayout(this);
    auto* izquierda = new QVBoxLayout;
    principal->addLayout(izquierda, 1);

    fraTipo_ = new QGroupBox(QStringLiteral("Tipo de registro"), this);
    QGroupBox* fraTipo = fraTipo_;
    auto* lt = new QHBoxLayout(fraTipo);
    cboTipoArchivo_ = new QComboBox(fraTipo);
    cboTipoArchivo_->setObjectName(QStringLiteral("cboTipoArchivo"));
    cboTipoArchivo_->addItems({QStringLiteral("Texto de Ancho Fijo"), QStringLiteral("Texto Delimitado")});
    cmdAyuda_ = new QToolButton(fraTipo);
    cmdAyuda_->setObjectName(QStringLiteral("cmdAyuda"));
    cmdAyuda_->setText(QStringLiteral("?"));
    cmdAyuda_->setIcon(iconoAyuda());
    cmdAyuda_->setToolTip(QStringLiteral("Nociones sobre los Tipos de Archivo a utilizar para la Importación"));
    lblDelimitador_ = new QLabel(QStringLiteral("Delimitador:"), fraTipo);
    cboDelimitador_ = new QComboBox(fraTipo);
    cboDelimitador_->setObjectName(QStringLiteral("cboDelimitador"));
    // Each delimiter character is kept as item data, which leo reads back with
    // currentData().toChar().
    for (QChar c : delimitadores())
        cboDelimitador_->addItem(textoDelimitador(c), QVariant(c));
    cmdConfigurar_ = boton(QStringLiteral("&Configurar tipo de registro"), fraTipo);
    lt->addWidget(cboTipoArchivo_);
    lt->addWidget(cmdAyuda_);
    lt->addWidget(lblDelimitador_);
    lt->addWidget(cboDelimitador_);
    lt->addStretch();
    lt->addWidget(cmdConfigurar_);
    izquierda->addWidget(fraTipo);

    fraFormato_ = new QGroupBox(QStringLiteral("Formato del archivo de texto origen"), this);
    fraFormato_->setObjectName(QStringLiteral("fraFormato"));
    auto* lf = new QVBoxLayout(fraFormato_);
    grdDiseno_ = new QTableWidget(0, 7, fraFormato_);
    grdDiseno_->setObjectName(QStringLiteral("grdDiseno"));
    grdDiseno_->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Concepto"), QStringLiteral("Tipo de dato"),
                                           QStringLiteral("Long."), QStringLiteral("Desde"), QStringLiteral("Hasta"), QString()});
    grdDiseno_->setColumnHidden(cObs, true);
    grdDiseno_->verticalHeader()->hide();
    grdDiseno_->horizontalHeader()->setSectionResizeMode(cConcepto, QHeaderView::Stretch);
    grdDiseno_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The delegates only restrict input. Cells stay read-only until configuroPosiciones turns on
    // edit triggers and the editable flag.
    grdDiseno_->setItemDelegateForColumn(cDesde, new DelegadoPosicion(grdDiseno_));
    grdDiseno_->setItemDelegateForColumn(cHasta, new DelegadoPosicion(grdDiseno_));
    lf->addWidget(grdDiseno_);
    auto* lo = new QHBoxLayout;
    lo->addWidget(new QLabel(QStringLiteral("Obs."), fraFormato_));
    txtObs_ = new QLabel(fraFormato_);
    txtObs_->setObjectName(QStringLiteral("txtObs"));
    txtObs_->setFrameShape(QFrame::StyledPanel);
    lo->addWidget(txtObs_, 1);
    lf->addLayout(lo);
    grdRegistro_ = new QTableWidget(0, 3, fraFormato_);
    grdRegistro_->setObjectName(QStringLiteral("grdRegistro"));
    grdRegistro_->setHorizontalHeaderLabels({QStringLiteral("N°"), QStringLiteral("Concepto"), QStringLiteral("Dato Leído")});
    grdRegistro_->verticalHeader()->hide();
    grdRegistro_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // Wide enough for a delivery note ("0001-00001234"); longer values widen it.
    grdRegistro_->setColumnWidth(2, grdRegistro_->fontMetrics().horizontalAdvance(QStringLiteral("0000-00000000")) + 24);
    grdRegistro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lf->addWidget(grdRegistro_);
    auto* ln = new QHBoxLayout;
    cmdAnterior_ = boton(QStringLiteral("&Registro Anterior"), fraFormato_);
    cmdSiguiente_ = boton(QStringLiteral("&Siguiente Registro"), fraFormato_);
    ln->addWidget(cmdAnterior_);
    ln->addWidget(cmdSiguiente_);
    lf->addLayout(ln);
    cmdArchivo_ = boton(QStringLiteral("&Seleccionar archivo de origen para la importación ........."), fraFormato_);
    cmdArchivo_->setObjectName(QStringLiteral("cmdArchivo"));
    lf->addWidget(cmdArchivo_);
    izquierda->addWidget(fraFormato_, 1);

    fraResultado_ = new QGroupBox(QStringLiteral("Resultado de la importación"), this);
    fraResultado_->setObjectName(QStringLiteral("fraResultado"));
    auto* lr = new QVBoxLayout(fraResultado_);
    txtLog_ = new QPlainTextEdit(fraResultado_);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setReadOnly(true);
    txtLog_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lr->addWidget(txtLog_);
    auto* lb = new QHBoxLayout;
    cmdGuardar_ = boton(QStringLiteral("&Guardar resultados"), fraResultado_);
    cmdVerDatos_ = boton(QStringLiteral("&Ver Datos"), fraResultado_);
    cmdVerDatos_->setObjectName(QStringLiteral("cmdVerDatos"));
    cmdAceptarRes_ = boton(QStringLiteral("&Aceptar"), fraResultado_);
    cmdAceptarRes_->setObjectName(QStringLiteral("cmdAceptarResultado"));
    lb->addWidget(cmdGuardar_);
    lb->addWidget(cmdVerDatos_);
    lb->addStretch();
    lb->addWidget(cmdAceptarRes_);
    lr->addLayout(lb);
    izquierda->addWidget(fraResultado_, 1);

    lblRequeridos_ = new QLabel(QStringLiteral("* Estos campos son REQUERIDOS"), this);
    lblRequeridos_->setStyleSheet(QStringLiteral("color: red"));
    lblNotaDelim_ = new QLabel(QStringLiteral("Los campos No Informados deben incluirse entre Delimitadores "), this);
    lblEstado_ = new QLabel(QStringLiteral("Importando:"), this);
    lblEstado_->setObjectName(QStringLiteral("lblEstado"));
    barra_ = new QProgressBar(this);
    status_ = new QStatusBar(this);
    status_->setSizeGripEnabled(false);
    izquierda->addWidget(lblRequeridos_);
    izquierda->addWidget(lblNotaDelim_);
    izquierda->addWidget(lblEstado_);
    izquierda->addWidget(barra_);
    izquierda->addWidget(status_);

    auto* lado = new QVBoxLayout;
    cmdImpTablas_ = boton(QStringLiteral("Imprimir Tablas de Codigos"), this);
    cmdImpEstructura_ = boton(QStringLiteral("Imprimir Estructura Importacion"), this);
    cmdCPostales_ = boton(QStringLiteral("Lista de Codigos Postales"), this);
    cmdAceptar_ = boton(QStringLiteral("Aceptar"), this);
    cmdAceptar_->setObjectName(QStringLiteral("cmdAceptar"));
    cmdCancelar_ = boton(QStringLiteral("Cancelar"), this);
    cmdSalir_ = boton(QStringLiteral("Salir"), this);
    cmdSalir_->setObjectName(QStringLiteral("cmdSalir"));
    // With autoDefault off, no side button becomes the dialog's default, so Enter does not press
    // one.
    for (QPushButton* b : {cmdImpTablas_, cmdImpEstructura_, cmdCPostales_, cmdAceptar_, cmdCancelar_, cmdSalir_}) {
        b->setAutoDefault(false);
        lado->addWidget(b);
    }
    lado->addStretch();
    principal->addLayout(lado);

    // The panel is a child of the dialog but not part of any layout, so muestroAyuda can place it
    // over other widgets.
    panelAyuda_ = new QLabel(this);
    panelAyuda_->setObjectName(QStringLiteral("panelAyuda"));
    panelAyuda_->setWordWrap(true);
    panelAyuda_->setFrameShape(QFrame::Box);
    panelAyuda_->setMargin(8);
    panelAyuda_->setAutoFillBackground(true);
    panelAyuda_->setBackgroundRole(QPalette::ToolTipBase);
    panelAyuda_->setForegroundRole(QPalette::ToolTipText);
    panelAyuda_->setText(
        QStringLiteral("ARCHIVO DE ANCHO FIJO: todos los registros tienen la misma longitud y cada campo ocupa siempre las mismas "
                       "posiciones; los datos más cortos que su campo se completan con espacios.\n\n"
                       "ARCHIVO DELIMITADO: los registros tienen longitud variable; cada campo ocupa sólo lo que miden sus datos "
                       "y los campos se separan con el delimitador elegido."));
    panelAyuda_->hide();

    // Changing the file type re-applies the current state, so the delimiter widgets and Configurar
    // follow the new type.
    connect(cboTipoArchivo_, &QComboBox::currentIndexChanged, this, [this] { muestro(estado_); });
    connect(cmdAyuda_, &QToolButton::clicked, this, [this] { muestroAyuda(!panelAyuda_->isVisible()); });
    connect(cmdConfigurar_, &QPushButton::clicked, this, &FrmImportacionS::configuroPosiciones);
    connect(grdDiseno_, &QTableWidget::currentCellChanged, this, [this](int fila) {
        muestroAyuda(false);
        const QTableWidgetItem* obs = grdDiseno_->item(fila, cObs);
        const QTableWidgetItem* con = grdDiseno_->item(fila, cConcepto);
        // The concept and its observation are shown as "Concepto : obs", and only when the
        // observation is not blank. Otherwise the label is cleared.
        txtObs_->setText(obs && con && !obs->text().trimmed().isEmpty() ? con->text() + QStringLiteral(" : ") + obs->text() : QString());
    });
    connect(cmdArchivo_, &QPushButton::clicked, this, &FrmImportacionS::seleccionoArchivo);
    connect(cmdAceptar_, &QPushButton::clicked, this, &FrmImportacionS::aceptoLado);
    connect(cmdCancelar_, &QPushButton::clicked, this, &FrmImportacionS::cancelarLado);
    connect(cmdAceptarRes_, &QPushButton::clicked, this, &FrmImportacionS::aceptoResultados);
    connect(cmdVerDatos_, &QPushButton::clicked, this, &FrmImportacionS::verDatos);
    connect(cmdGuardar_, &QPushButton::clicked, this, &FrmImportacionS::guardoResultados);
    connect(cmdSalir_, &QPushButton::clicked, this, &FrmImportacionS::salgo);
    // No bounds are checked here; muestroRegistro clamps the position.
    connect(cmdAnterior_, &QPushButton::clicked, this, [this] { muestroRegistro(posVisor_ - 1); });
    connect(cmdSiguiente_, &QPushButton::clicked, this, [this] { muestroRegistro(posVisor_ + 1); });
    // Only the structure report gets the record type as its Grupo formula.
    connect(cmdImpEstructura_, &QPushButton::clicked, this, [this] { imprimo(QStringLiteral("disimp"), true); });
    connect(cmdImpTablas_, &QPushButton::clicked, this, [this] { imprimo(QStringLiteral("Tablas1"), false); });
    connect(cmdCPostales_, &QPushButton::clicked, this, [this] {
        detalle::ui::FrmCPostales::inicializo(this, s_);
        // Returning from the postal-code list resets the importer, so any pending reading and its
        // log are discarded.
        inicial();
    });
    resize(900, 640);
}

// The panel opens under its button, over the layout's first rows; moving the
// pointer over any frame or grid closes it again.
void FrmImportacionS::muestroAyuda(bool visible)
{
    // Returning early when nothing changes keeps each showing to exactly one install and one
    // removal of the filter.
    if (visible == panelAyuda_->isVisible())
        return;
    if (!visible) {
        panelAyuda_->hide();
        qApp->removeEventFilter(this);
        return;
    }
    const QPoint esquina = cmdAyuda_->mapTo(this, QPoint(0, cmdAyuda_->height() + 2));
    // The width is capped at 460 and leaves 12 px before the dialog's right edge. For example, a
    // 900-wide dialog with the corner at x 100 gives min(460, 788) = 460.
    const int ancho = std::min(460, width() - esquina.x() - 12);
    // The height comes from heightForWidth because the text wraps.
    panelAyuda_->setGeometry(esquina.x(), esquina.y(), ancho, panelAyuda_->heightForWidth(ancho));
    panelAyuda_->raise();
    panelAyuda_->show();
    // The filter is application-wide because mouse moves and enters are sent to the child widgets
    // under the pointer, not to the dialog.
    qApp->installEventFilter(this);
}

bool FrmImportacionS::eventFilter(QObject* o, QEvent* e)
{
    // Seen for every widget, tracked or not, while the panel is shown.
    if ((e->type() == QEvent::MouseMove || e->type() == QEvent::Enter) && o->isWidgetType() && o != cmdAyuda_) {
        auto* w = static_cast<QWidget*>(o);
        for (QWidget* zona : {static_cast<QWidget*>(fraTipo_), static_cast<QWidget*>(fraFormato_), static_cast<QWidget*>(fraResultado_)})
            if (zona == w || zona->isAncestorOf(w)) {
                muestroAyuda(false);
                break;
            }
    }
    // The event is passed on, never consumed, so the widgets behave as usual.
    return QDialog::eventFilter(o, e);
}

// The log with its last lines, the result, in view.
void FrmImportacionS::muestroLog()
{
    txtLog_->setPlainText(imp_->log());
    txtLog_->moveCursor(QTextCursor::End);
    txtLog_->ensureCursorVisible();
}

void FrmImportacionS::inicial()
{
    // reinicio runs first because cargoGrilla shows the layout that it reloads.
    imp_->reinicio();
    txtLog_->clear();
    cargoGrilla();
    muestro(Estado::Inicial);
}

void FrmImportacionS::cargoGrilla()
{
    const Diseno& d = imp_->diseno();
    // Reused rows have their items replaced by setItem below.
    grdDiseno_->setRowCount(int(d.size()));
    int nro = 0;
    for (int i = 0; i < int(d.size()); ++i) {
        const FilaDiseno& f = d[i];
        auto celda = [&](int col, const QString& t) {
            auto* it = new QTableWidgetItem(t);
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
            grdDiseno_->setItem(i, col, it);
            return it;
        };
        auto* con = celda(cConcepto, f.concepto);
        celda(cObs, f.obs);
        // A row with no length is a section heading. It gets a bold, underlined concept and blank
        // cells, and it takes no number.
        if (!f.longitud) {
            QFont fn = con->font();
            fn.setBold(true);
            fn.setUnderline(true);
            con->setFont(fn);
            for (int c : {cNro, cTipo, cLargo, cDesde, cHasta})
                celda(c, QString());
            continue;
        }
        // Only field rows are numbered. For example, a heading followed by two fields shows blank,
        // 1 and 2.
        auto* n = celda(cNro, QString::number(++nro));
        QFont fb = n->font();
        fb.setBold(true);
        n->setFont(fb);
        if (f.requerido)
            con->setForeground(Qt::red);
        celda(cTipo, f.leyTipo);
        celda(cLargo, QString::number(*f.longitud));
        // A position of 0 means none is set, so the cell is left blank.
        celda(cDesde, f.desde ? QString::number(f.desde) : QString())->setForeground(Qt::blue);
        celda(cHasta, f.hasta ? QString::number(f.hasta) : QString())->setForeground(Qt::blue);
    }
    // All cells are read-only until configuroPosiciones.
    grdDiseno_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void FrmImportacionS::muestro(Estado e)
{
    estado_ = e;
    // Index 1 means delimited, the same mapping leo uses.
    const bool delimitado = cboTipoArchivo_->currentIndex() == 1;
    const bool ini = e == Estado::Inicial;
    lblDelimitador_->setVisible(delimitado);
    cboDelimitador_->setVisible(delimitado);
    lblNotaDelim_->setVisible(delimitado && (ini || e == Estado::Posiciones));
    cmdConfigurar_->setEnabled(!delimitado && ini);
    cboTipoArchivo_->setEnabled(ini);
    cboDelimitador_->setEnabled(ini);

    // The format frame and the result frame take turns. During Lectura the result frame shows,
    // along with the label and the bar, and Salir stays visible but disabled.
    const bool formato = ini || e == Estado::Posiciones || e == Estado::Visor;
    fraFormato_->setVisible(formato);
    fraResultado_->setVisible(!formato);
    grdDiseno_->setVisible(e != Estado::Visor);
    grdRegistro_->setVisible(e == Estado::Visor);
    cmdAnterior_->setVisible(e == Estado::Visor);
    cmdSiguiente_->setVisible(e == Estado::Visor);
    // Once the records are committed, no other file can be picked until reinicio.
    cmdArchivo_->setVisible(ini && !imp_->importado());
    if (e != Estado::Visor)
        fraFormato_->setTitle(QStringLiteral("Formato del archivo de texto origen"));

    const bool lados = e == Estado::Posiciones || e == Estado::Confirmacion;
    cmdAceptar_->setVisible(lados);
    cmdCancelar_->setVisible(lados);
    for (QPushButton* b : {cmdImpTablas_, cmdImpEstructura_, cmdCPostales_})
        b->setVisible(!lados && e != Estado::Lectura);
    cmdSalir_->setVisible(!lados);
    cmdSalir_->setEnabled(e != Estado::Lectura);

    cmdGuardar_->setVisible(e == Estado::Resultados);
    // Ver Datos appears only while staged records are waiting to be committed.
    cmdVerDatos_->setVisible(e == Estado::Resultados && imp_->pendiente());
    cmdAceptarRes_->setVisible(e == Estado::Resultados && !imp_->importado());
    lblRequeridos_->setVisible(ini || e == Estado::Posiciones);
    lblEstado_->setVisible(e == Estado::Lectura);
    barra_->setVisible(e == Estado::Lectura);
    if (e == Estado::Lectura)
        status_->showMessage(QStringLiteral("Presione ESC para cancelar el proceso"));
}

void FrmImportacionS::configuroPosiciones()
{
    // The edit triggers apply to the whole grid, but only the Desde and Hasta items get the
    // editable flag.
    grdDiseno_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    for (int i = 0; i < grdDiseno_->rowCount(); ++i)
        for (int c : {cDesde, cHasta})
            if (QTableWidgetItem* it = grdDiseno_->item(i, c))
                it->setFlags(it->flags() | Qt::ItemIsEditable);
    muestro(Estado::Posiciones);
}

void FrmImportacionS::aceptoLado()
{
    if (estado_ == Estado::Posiciones) {
        // Every row is collected, headings included, so that chequeoPosiciones can report an
        // error's row and column in grid terms.
        std::vector<CeldaPosicion> filas;
        for (int i = 0; i < grdDiseno_->rowCount(); ++i) {
            auto t = [&](int c) { return grdDiseno_->item(i, c) ? grdDiseno_->item(i, c)->text() : QString(); };
            filas.push_back({t(cLargo), t(cDesde), t(cHasta), t(cConcepto)});
        }
        int largo = 0;
        // The first error found selects its cell. A grave error is shown as an error, any other as
        // a warning, and the screen stays in Posiciones. On success, largo is the record length.
        if (const auto err = chequeoPosiciones(filas, &largo)) {
            grdDiseno_->setCurrentCell(err->fila, err->columna);
            if (err->grave)
                msg::showError(this, err->texto, grdDiseno_);
            else
                msg::showWarning(this, err->texto, grdDiseno_);
            return;
        }
        // The Importador keeps only the record length; the edited cells remain on screen until
        // cargoGrilla reloads them.
        imp_->fijoLargoRegistro(largo);
        grdDiseno_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        muestro(Estado::Inicial);
    } else if (estado_ == Estado::Confirmacion) {
        // With nothing pending there is nothing to commit, so the dialog just returns to the
        // initial state.
        if (!imp_->pendiente()) {
            inicial();
            return;
        }
        try {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            imp_->confirmo();
            QApplication::restoreOverrideCursor();
        } catch (const Error& e) {
            // Override cursors stack, so the cursor must be restored on both paths or the wait
            // cursor would stay.
            QApplication::restoreOverrideCursor();
            // The failure is in the log too: shown, and saved with it when the user keeps the results.
            txtLog_->setPlainText(imp_->log());
            muestro(Estado::Resultados);
            msg::showError(this, e.message());
            return;
        }
        muestroLog();
        msg::showInfo(this, QStringLiteral("Importación de Datos Terminada."));
        muestro(Estado::Resultados);
    }
}

void FrmImportacionS::cancelarLado()
{
    if (estado_ == Estado::Posiciones) {
        // Reloading the grid from the layout discards the edited cells, but it does not touch a
        // length accepted earlier.
        cargoGrilla();
        muestro(Estado::Inicial);
    } else if (estado_ == Estado::Confirmacion) {
        // Cancelling the confirmation discards the staged reading.
        inicial();
    }
}

void FrmImportacionS::seleccionoArchivo()
{
    const QString ruta = eligoArchivo ? eligoArchivo() : QString();
    if (ruta.isEmpty())
        return;
    // The file is checked before any state changes, so a bad path leaves the screen as it was.
    if (const auto m = problemaArchivo(ruta)) {
        msg::showWarning(this, *m);
        return;
    }
    leo(ruta);
}

void FrmImportacionS::leo(const QString& ruta)
{
    // The flag is cleared first, so an ESC from an earlier reading cannot cancel this one.
    cancelar_ = false;
    muestro(Estado::Lectura);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Progreso p(*this);
    const TipoArchivo tipo = cboTipoArchivo_->currentIndex() == 1 ? TipoArchivo::Delimitado : TipoArchivo::AnchoFijo;
    const FinLectura fin = imp_->leo(ruta, tipo, cboDelimitador_->currentData().toChar(), &p);
    QApplication::restoreOverrideCursor();
    muestroLog();
    if (fin == FinLectura::Cancelado)
        status_->showMessage(QStringLiteral("Ultima importación cancelada"));
    else
        status_->clearMessage();
    // Every outcome of the reading ends in Resultados. Only a cancelled reading leaves a message
    // in the status bar.
    muestro(Estado::Resultados);
}

void FrmImportacionS::aceptoResultados()
{
    // Aceptar on the results leads to the confirmation only when something is staged. Otherwise it
    // starts over.
    if (imp_->pendiente())
        muestro(Estado::Confirmacion);
    else
        inicial();
}

void FrmImportacionS::verDatos()
{
    muestro(Estado::Visor);
    muestroRegistro(0);
}

void FrmImportacionS::muestroRegistro(qint64 pos)
{
    const qint64 total = imp_->registrosStaging();
    // With no staged rows, the viewer and its title stay as they were.
    if (total == 0)
        return;
    // For example, with 5 rows a position of 7 shows row 4 and a position of -1 shows row 0.
    posVisor_ = std::clamp<qint64>(pos, 0, total - 1);
    const QVariantList v = imp_->registroStaging(posVisor_);
    const QStringList cols = imp_->columnasStaging();
    const Diseno& d = imp_->diseno();
    grdRegistro_->setRowCount(int(cols.size()));
    for (int i = 0; i < cols.size(); ++i) {
        grdRegistro_->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        // Row i takes the concept of layout row i when the layout has that many rows, and
        // otherwise the staging column's name.
        grdRegistro_->setItem(i, 1, new QTableWidgetItem(i < int(d.size()) ? d[i].concepto : cols[i]));
        QVariant x = v.value(i);
        QString t = x.isNull()
                        ? QString()
                        : (x.typeId() == QMetaType::QDateTime ? x.toDateTime().toString(QStringLiteral("dd/MM/yyyy")) : x.toString());
        auto* it = new QTableWidgetItem(t.trimmed());
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdRegistro_->setItem(i, 2, it);
    }
    const int ancho = grdRegistro_->columnWidth(2);
    grdRegistro_->resizeColumnToContents(2);
    // The column only grows: it keeps its earlier width or widens to fit the longest value.
    grdRegistro_->setColumnWidth(2, std::max(ancho, grdRegistro_->columnWidth(2)));
    fraFormato_->setTitle(QStringLiteral("Datos de Importación del Archivo '") + imp_->archivo() + QStringLiteral("'") +
                          QStringLiteral(" Registro: ") + QString::number(posVisor_ + 1));
    // The buttons at the ends are disabled, in addition to the clamp.
    cmdSiguiente_->setEnabled(posVisor_ < total - 1);
    cmdAnterior_->setEnabled(posVisor_ > 0);
}

void FrmImportacionS::guardoResultados()
{
    // An empty path means the save was cancelled, so nothing is written.
    const QString ruta = eligoDestinoLog ? eligoDestinoLog() : QString();
    if (ruta.isEmpty())
        return;
    try {
        guardoLog(ruta, imp_->log());
    } catch (const Error& e) {
        // The user must know the results were not kept.
        msg::showError(this, e.message());
    }
}

void FrmImportacionS::salgo()
{
    // During a reading, Salir and ESC do nothing here; ESC is handled in keyPressEvent instead.
    if (estado_ == Estado::Lectura)
        return;
    if (estado_ == Estado::Visor) {
        muestro(Estado::Resultados);
        return;
    }
    // In the side states, Salir works like Cancelar.
    if (estado_ == Estado::Posiciones || estado_ == Estado::Confirmacion) {
        cancelarLado();
        return;
    }
    // Leaving with staged records that are not committed needs the user's confirmation, because
    // they are discarded when the dialog closes.
    if (imp_->pendiente() && !msg::confirm(this,
                                           QStringLiteral("No ha Importado todavía estos Registros, desea ") +
                                               QStringLiteral("salir igualmente de la Importación?"),
                                           msg::kAtencion))
        return;
    accept();
}

void FrmImportacionS::reject()
{
    // ESC and the close request go through reject, so they follow salgo's rules instead of closing
    // the dialog outright.
    salgo();
}

void FrmImportacionS::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape && estado_ == Estado::Lectura) {
        // This only sets the flag. Progreso::cancelar returns it at the next line of the reading,
        // when processEvents has delivered this key.
        cancelar_ = true;
        return;
    }
    QDialog::keyPressEvent(e);
}

void FrmImportacionS::imprimo(const QString& reporte, bool conGrupo)
{
    PedidoImpresion p;
    p.reporte = reporte;
    if (conGrupo)
        p.formulas << QStringLiteral("Grupo=") + QString::number(imp_->tipoReg());
    p.destino = 0;
    p.nombreArchivo = QDir(s_.paths.appDir).filePath(QStringLiteral("salida.txt"));
    p.tipoArchivo = 0;
    p.titulo = QStringLiteral("Impresión");
    QApplication::setOverrideCursor(Qt::WaitCursor);
    imprimirReporte(this, s_, p);
    QApplication::restoreOverrideCursor();
    // Printing ends by resetting the importer, as the postal-code list does.
    inicial();
}

} // namespace velda::importacion::ui
