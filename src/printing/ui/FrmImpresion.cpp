/*
 * Carries a prepared report to a preview, to the default printer or to a PDF file, and implements
 * the preview dialog. servicioImpresion prepares an impresion::Trabajo and dispatches on the
 * request's destino; only the default case opens FrmImpresion modally. The dialog paints one page
 * at a time into an A4-sized image. After construction, a zero-delay timer starts cuentoPaginas,
 * which advances pagination while still processing events; done therefore defers a close through
 * cierre_ until that loop returns. muestroTotal keeps the page box, the "de N" label and the arrow
 * buttons in step with pagina_ and with the known or final page count.
 */
#include "FrmImpresion.h"

#include "forms/Formats.h"
#include "forms/ui/Ayuda.h"
#include "forms/ui/Escritorio.h"
#include "forms/ui/FormLib.h"
#include "forms/ui/MsgLib.h"
#include "printing/Errores.h"
#include "shell/Session.h"
#include "shell/ui/Impresion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velda {

namespace {

// Preview pages at a fixed on-screen resolution, readable without zoom.
constexpr double kDpiVista = 96.0;

// RAII wait cursor: each instance pushes an override cursor and its destructor pops it, so nested
// instances balance and an exception leaving the scope still restores the cursor.
struct CursorEspera {
    CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CursorEspera() { QApplication::restoreOverrideCursor(); }
};

// Prints the whole job on the system's default printer, with no dialog; it returns an engine
// number when there is no default or the printer is invalid, otherwise whatever dibujo returns.
int imprimoEnImpresora(const impresion::Trabajo& t)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return impresion::error::SinImpresoraPredeterminada;
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return impresion::error::SinImpresora;
    printer.setDocName(t.titulo());
    return t.dibujo(printer);
}

} // namespace

// The file name is passed to mensajeError only when one was given; an empty message shows no box
// at all.
void errores(QWidget* parent, int numero, const QString& archivo)
{
    const QString m = archivo.isEmpty() ? impresion::mensajeError(numero) : impresion::mensajeError(numero, archivo);
    if (!m.isEmpty())
        msg::showError(parent, m);
}

FrmImpresion::FrmImpresion(impresion::Trabajo trabajo, const Settings* ajustes, QWidget* parent)
    : QDialog(parent), trabajo_(std::move(trabajo))
{
    setWindowTitle(QStringLiteral("Impresión de Formularios"));
    ayuda::asigno(this, ayuda::Tema::VistaPrevia);
    setObjectName(QStringLiteral("FrmImpresion"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);

    vista_ = new QWidget(this);
    auto* v = new QVBoxLayout(vista_);
    v->setContentsMargins(0, 0, 0, 0);
    auto* barra = new QHBoxLayout;
    anterior_ = toolButton(vista_, QStringLiteral("◀ Anterior"), QStringLiteral("Hoja anterior (RePág)"));
    siguiente_ = toolButton(vista_, QStringLiteral("Siguiente ▶"), QStringLiteral("Hoja siguiente (AvPág)"));
    spnPagina_ = new QSpinBox(vista_);
    spnPagina_->setObjectName(QStringLiteral("spnPagina"));
    spnPagina_->setRange(1, 1);
    spnPagina_->setKeyboardTracking(false); // a page once typed, not at each digit
    spnPagina_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spnPagina_->setAlignment(Qt::AlignRight);
    spnPagina_->setToolTip(QStringLiteral("Escriba una hoja y pulse Enter (Ctrl+G)"));
    // Wide enough for six digits, since 999999 is the box's maximum while the count runs.
    spnPagina_->setMinimumWidth(spnPagina_->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 16);
    auto* lblHoja = new QLabel(QStringLiteral("&Hoja"), vista_);
    lblHoja->setBuddy(spnPagina_);
    lblPaginas_ = new QLabel(vista_);
    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));
    barra->addWidget(anterior_);
    barra->addWidget(lblHoja);
    barra->addWidget(spnPagina_);
    barra->addWidget(lblPaginas_);
    barra->addWidget(siguiente_);
    barra->addStretch();
    v->addLayout(barra);
    scroll_ = new QScrollArea(vista_);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    hoja_ = new QLabel;
    hoja_->setObjectName(QStringLiteral("hoja"));
    scroll_->setWidget(hoja_);
    v->addWidget(scroll_);

    // The array order fixes the indices that cmdImprimir_Click dispatches on: 0 prints, 1 leaves,
    // 2 saves a PDF; resizeEvent lays them out as 0, 2, 1.
    static const char* rotulos[] = {"Im&primir", "&Salir", "&Guardar como PDF"};
    for (int i = 0; i < 3; ++i) {
        cmdImprimir_[i] = new QPushButton(QString::fromUtf8(rotulos[i]), this);
        cmdImprimir_[i]->setObjectName(QStringLiteral("cmdImprimir%1").arg(i));
        connect(cmdImprimir_[i], &QPushButton::clicked, this, [this, i] { cmdImprimir_Click(i); });
    }
    connect(anterior_, &QToolButton::clicked, this, [this] { muestroPagina(pagina_ - 1); });
    connect(siguiente_, &QToolButton::clicked, this, [this] { muestroPagina(pagina_ + 1); });
    // The comparison skips repainting the page already shown, e.g. typing 5 while pagina_ is 4;
    // muestroTotal blocks this signal when it sets the value itself.
    connect(spnPagina_, &QSpinBox::valueChanged, this, [this](int hoja) {
        if (hoja - 1 != pagina_)
            muestroPagina(hoja - 1);
    });
    // Enter in the page box goes to the page, and no further: never a button's click.
    spnPagina_->installEventFilter(this);
    // Keys typed in the spin box reach its inner line edit, so that edit is filtered too;
    // otherwise Enter would fall through to the dialog's default button.
    if (QLineEdit* texto = spnPagina_->findChild<QLineEdit*>())
        texto->installEventFilter(this);
    auto* irA = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_G), this);
    connect(irA, &QShortcut::activated, this, [this] {
        spnPagina_->setFocus();
        spnPagina_->selectAll();
    });
    muestroPagina(0);
    // The first page is painted synchronously; counting waits for the event loop so the dialog
    // appears before the long run starts.
    QTimer::singleShot(0, this, &FrmImpresion::cuentoPaginas);
    // Default file choice: the title with '/' turned into '-' (a slash would read as a folder), so
    // "A/B" proposes "A-B.pdf"; saved settings decide the folder when given, otherwise the
    // documents location.
    eligoArchivoPdf = [this, ajustes] {
        QString nombre = trabajo_.titulo();
        nombre.replace(u'/', u'-');
        nombre += QStringLiteral(".pdf");
        const QString titulo = QStringLiteral("Guardar como PDF"), filtro = QStringLiteral("Documentos PDF (*.pdf)");
        if (ajustes)
            return guardoComo(this, *ajustes, Settings::Archivos::Reportes, titulo, filtro, QStringLiteral("pdf"), nombre);
        const QDir documentos(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        return eligoArchivoGuardar(this, titulo, filtro, QStringLiteral("pdf"), documentos.filePath(nombre));
    };
    // Maximised; a desktop without a window manager gets the whole free area.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        resize(s->availableGeometry().size());
    setWindowState(windowState() | Qt::WindowMaximized);
}

int FrmImpresion::paginas() const
{
    CursorEspera espera;
    // Never below 1, so paginas() - 1 is a valid index and setMinMax(1, paginas()) is a valid
    // range even for an empty report.
    return std::max(1, trabajo_.paginas());
}

void FrmImpresion::cuentoPaginas()
{
    // The guard stops re-entry from processEvents inside the loop, and does nothing once the total
    // is already known.
    if (contando_ || trabajo_.paginasTotales())
        return;
    // One run to the end (each restart would read the report's query again); every
    // few hundredths of a second the screen answers what is waiting, so the user
    // pages, prints or leaves meanwhile.
    contando_ = true;
    QElapsedTimer reloj;
    reloj.start();
    trabajo_.avanzoPaginado([this, &reloj] {
        // Repaints the total and handles waiting events at most about every 50 ms, so the count is
        // not slowed by event handling on every page.
        if (reloj.elapsed() > 50) {
            muestroTotal();
            // Events handled here may call done, muestroPagina or the key handlers re-entrantly,
            // while the pagination run is still active.
            QCoreApplication::processEvents();
            reloj.restart();
        }
        // Returning true asks avanzoPaginado to stop: a close was requested meanwhile.
        return cierre_.has_value();
    });
    contando_ = false;
    muestroTotal();
    // contando_ is already false here, so the close requested during the count finishes with its
    // stored result.
    if (cierre_)
        QDialog::done(*cierre_);
}

void FrmImpresion::done(int r)
{
    // Closed while the count runs: the run stops at its next page, then the screen closes.
    if (contando_) {
        cierre_ = r;
        // Hiding makes the close feel immediate, while returning keeps exec running until
        // cuentoPaginas calls QDialog::done.
        hide();
        return;
    }
    QDialog::done(r);
}

void FrmImpresion::muestroTotal()
{
    const std::optional<int> total = trabajo_.paginasTotales();
    // The final total when known, otherwise the pages laid out so far, at least 1.
    const int conocidas = std::max(1, total.value_or(trabajo_.paginasConocidas()));
    {
        // Until the end is known any page may be asked for: the report says where it ends.
        const QSignalBlocker b(spnPagina_);
        // Raising the maximum lets the user type a page not yet counted; muestroPagina then clamps
        // it once the end is found.
        spnPagina_->setMaximum(total ? conocidas : 999999);
        spnPagina_->setValue(pagina_ + 1);
    }
    lblPaginas_->setText(total ? QStringLiteral("de %1").arg(formatNumero(double(conocidas), 0))
                               : QStringLiteral("de %1…").arg(formatNumero(double(conocidas), 0)));
    lblPaginas_->setToolTip(total ? QString() : QStringLiteral("Contando las hojas del reporte"));
    anterior_->setEnabled(pagina_ > 0);
    // While counting, "next" stays enabled because the last page is not known yet.
    siguiente_->setEnabled(!total || pagina_ + 1 < conocidas);
}

void FrmImpresion::muestroPagina(int pagina)
{
    pagina = std::max(0, pagina);
    if (const auto total = trabajo_.paginasTotales())
        pagina = std::min(pagina, *total - 1);
    const double pulgadas = 1 / 25.4;
    const QSizeF mmHoja = trabajo_.apaisado() ? QSizeF(297, 210) : QSizeF(210, 297);
    // Millimetres to pixels at 96 dpi: portrait A4 is 210/25.4*96 = 793 by 297/25.4*96 = 1122
    // pixels, swapped when landscape.
    QImage img(int(mmHoja.width() * pulgadas * kDpiVista), int(mmHoja.height() * pulgadas * kDpiVista), QImage::Format_RGB32);
    // 96/0.0254 = 3779 dots per metre, so a painter on this image reports 96 dpi and the report
    // draws at physical size.
    img.setDotsPerMeterX(int(kDpiVista / 0.0254));
    img.setDotsPerMeterY(int(kDpiVista / 0.0254));
    const auto pinto = [&](int n) {
        // Refilling white on every call keeps a failed page from leaving marks under the retried
        // one.
        img.fill(Qt::white);
        CursorEspera espera;
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        return trabajo_.dibujoPagina(p, n);
    };
    // A page past the end: the run that found the end says which is the last.
    if (!pinto(pagina) && trabajo_.paginasTotales()) {
        pagina = std::max(0, *trabajo_.paginasTotales() - 1);
        pinto(pagina);
    }
    pagina_ = pagina;
    hoja_->setPixmap(QPixmap::fromImage(img));
    hoja_->resize(img.size());
    // A new page is read from its top.
    scroll_->verticalScrollBar()->setValue(0);
    muestroTotal();
}

void FrmImpresion::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    const int w = width(), h = height();
    // The view fills the dialog except the bottom 50-pixel strip where the buttons sit.
    vista_->setGeometry(0, 0, w, std::max(0, h - 50));
    // Side by side across the bottom strip, each overlapping its neighbour.
    QPushButton* const orden[] = {cmdImprimir_[0], cmdImprimir_[2], cmdImprimir_[1]};
    const int n = 3;
    for (int i = 0; i < n; ++i)
        orden[i]->setGeometry(i == 0 ? -2 : i * w / n - 3, h - 50, w / n + 3, 30);
}

bool FrmImpresion::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // interpretText commits the typed number, and valueChanged fires once because keyboard
            // tracking is off; consuming the event keeps Enter from reaching a button.
            spnPagina_->interpretText();
            spnPagina_->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// PageUp and PageDown rely on muestroPagina's clamping. Ctrl+End calls paginas(), which lays out
// every page first. Other keys go to QDialog.
void FrmImpresion::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_PageDown:
        muestroPagina(pagina_ + 1);
        return;
    case Qt::Key_PageUp:
        muestroPagina(pagina_ - 1);
        return;
    case Qt::Key_Home:
        if (e->modifiers() & Qt::ControlModifier) {
            muestroPagina(0);
            return;
        }
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) {
            muestroPagina(paginas() - 1);
            return;
        }
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

int FrmImpresion::imprimir()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(trabajo_.titulo());
    printer.setPageOrientation(trabajo_.apaisado() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dialogo(&printer, this);
    dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
    // The maximum comes from paginas(), so opening the dialog completes the pagination first.
    dialogo.setMinMax(1, paginas());
    if (dialogo.exec() != QDialog::Accepted)
        return -1;
    // Stays empty unless the user chose a page range or the current page.
    QPageRanges paginas;
    if (printer.printRange() == QPrinter::PageRange)
        paginas = printer.pageRanges();
    else if (printer.printRange() == QPrinter::CurrentPage)
        paginas.addPage(pagina_ + 1);
    int rc;
    {
        CursorEspera espera;
        rc = trabajo_.dibujo(printer, paginas);
    }
    if (rc)
        errores(this, rc);
    return rc;
}

int FrmImpresion::guardoPdf()
{
    // An unset hook, or a cancelled choice giving an empty name, returns -1 without writing
    // anything.
    const QString archivo = eligoArchivoPdf ? eligoArchivoPdf() : QString();
    if (archivo.isEmpty())
        return -1;
    int rc;
    {
        CursorEspera espera;
        rc = impresion::escriboPdf(trabajo_, archivo);
    }
    if (rc)
        errores(this, rc, archivo);
    else
        msg::showInfo(this, QStringLiteral("El reporte se guardó en ") + QDir::toNativeSeparators(archivo) + QStringLiteral("."));
    return rc;
}

void FrmImpresion::cmdImprimir_Click(int index)
{
    if (index == 1) {
        reject();
    } else if (index == 2) {
        guardoPdf();
    } else if (imprimir() == 0) {
        msg::showInfo(this, QStringLiteral("La impresión finalizó correctamente."));
    }
}

int servicioImpresion(QWidget* parent, Session& session, const PedidoImpresion& pedido)
{
    impresion::Trabajo t;
    int rc;
    {
        CursorEspera espera;
        // A failed preparation is reported and returned before any destination is tried.
        rc = t.preparo(session.db.aplicacion, session.agent.cuit, pedido);
    }
    if (rc) {
        errores(parent, rc);
        return rc;
    }
    switch (pedido.destino) {
    case 2: {
        // A relative name is resolved against the application folder; an absolute one is kept as
        // it is.
        const QString archivo = QDir(session.paths.appDir).absoluteFilePath(pedido.nombreArchivo);
        {
            CursorEspera espera;
            // This case writes the file through generoPdf from the request itself; the prepared t
            // is not used.
            rc = impresion::generoPdf(session.db.aplicacion, session.agent.cuit, pedido, archivo);
        }
        if (rc)
            errores(parent, rc, archivo);
        return rc;
    }
    case 1: {
        CursorEspera espera;
        rc = imprimoEnImpresora(t);
        break;
    }
    default: {
        FrmImpresion vista(std::move(t), &session.settings, parent);
        vista.exec();
        // The preview always returns 0, whatever the user did inside it; its own errors were shown
        // there.
        return 0;
    }
    }
    if (rc)
        errores(parent, rc);
    return rc;
}

void instaloImpresion()
{
    instaloServicioImpresion(servicioImpresion);
}

} // namespace velda
