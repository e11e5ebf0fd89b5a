/*
 * Turns a report Definicion into A4 pages for the printer, for PDF files and for a page-by-page
 * preview. Trabajo::preparo checks a request against the catalogue and the database, then fixes a
 * Contexto. A Hoja lays the report out, tracking the vertical position and breaking pages in
 * necesito, while dibujoTabla queries and draws each table's rows. Drawing happens only on pages
 * the Hoja's predicate accepts. The preview therefore repeats the layout up to the page it wants,
 * resuming from the last Marca recorded at or before that page. PDFs go through an OutputFile and
 * are committed only once complete.
 */
#include "Motor.h"

#include "Definicion.h"
#include "Errores.h"
#include "forms/Formats.h"
#include "forms/Importe.h"
#include "store/Error.h"
#include "store/OutputFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

#include <limits>
#include <map>
#include <optional>

namespace velda::impresion {

namespace {

// Stops a layout run once the page asked for is drawn.
struct Corte {};
// A device that refused a new page: the file could not take more.
struct FalloPagina {};

constexpr double kAltoEncabezado = 24; // mm, title block on every page
constexpr double kAltoPie = 10;        // mm

// Keeps the last path component and drops a ".rpt" suffix in any case: "x/Lista.RPT" gives
// "Lista". With no separator, lastIndexOf gives -1 and mid(0) keeps the whole name.
QString nombreReporte(const QString& pedido)
{
    QString n = pedido.trimmed();
    const qsizetype barra = std::max(n.lastIndexOf(u'\\'), n.lastIndexOf(u'/'));
    n = n.mid(barra + 1);
    if (n.endsWith(QStringLiteral(".rpt"), Qt::CaseInsensitive))
        n.chop(4);
    return n;
}

// Names must pass this check before they are spliced into SQL text, because table and column names
// cannot be bound as parameters.
bool identificadorSeguro(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// The columns of a table or view, or nullopt when the connection does not see it.
std::optional<QStringList> columnasDe(Database& db, const QString& origen)
{
    if (!identificadorSeguro(origen))
        return std::nullopt;
    try {
        // WHERE 0 matches no row, so the statement yields only the column list. Any Error, such as
        // one for an unknown table, becomes nullopt.
        Cursor c = db.cursor(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(origen));
        return c.columns().names();
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

QFont fuente(double puntos, bool negrita, bool cursiva)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: the PDF's text must copy and search as typed.
    f.setStyleStrategy(QFont::PreferNoShaping);
    // Page units are tenths of a millimetre and a point is 0.35278 mm, so 10 points become 35
    // units. The floor of 1 keeps tiny sizes valid.
    f.setPixelSize(std::max(1, int(std::lround(puntos * 3.5278))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    return f;
}

// Matches by field name only, ignoring the condition's table, and returns the first match; gives
// an invalid QVariant when nothing matches.
QVariant Contexto::seleccionado(const QString& campo) const
{
    for (const Condicion& c : seleccion)
        if (c.campo.compare(campo, Qt::CaseInsensitive) == 0)
            return c.valor;
    return {};
}

// ---- Hoja ----

Hoja::Hoja(QPainter& painter, const Definicion& d, const Contexto& c, QPagedPaintDevice* dispositivo, std::function<bool(int)> dibujar,
           int ultima)
    : p(painter), def(d), ctx(c), dev_(dispositivo), dibujar_(std::move(dibujar)), ultima_(ultima)
{
    // Portrait A4 gives 2100 × 2970 units, a right margin at 1950, and a body bottom at 2970 − 120
    // − 100 = 2750.
    ancho = def.apaisado ? mm(297) : mm(210);
    alto = def.apaisado ? mm(210) : mm(297);
    der = ancho - mm(15);
    abajo = alto - mm(12) - mm(kAltoPie);
    escala();
}

// Maps page units to device pixels. An inch is 254 tenths of a millimetre, so a 600 dpi device
// gets about 2.36 pixels per unit. necesito reapplies this after every page break.
void Hoja::escala()
{
    p.resetTransform();
    const QPaintDevice* d = p.device();
    if (d)
        p.scale(d->logicalDpiX() / 254.0, d->logicalDpiY() / 254.0);
}

void Hoja::empiezo()
{
    empiezoEn(0);
}

void Hoja::empiezoEn(int n)
{
    pagina = n;
    // Records whether the starting page goes to the device, so necesito asks for newPage only once
    // some page already holds drawing.
    empezada_ = dibuja();
    encabezado();
}

void Hoja::termino()
{
    pie();
}

// Breaks the page when the next h units would pass abajo: in portrait, y 2700 plus a need of 60
// gives 2760 > 2750. The foot closes the old page first. The mark is reported before any stop, so
// a halted run still learns where the next page begins. The stop check comes before the page
// number advances.
void Hoja::necesito(double h)
{
    if (y + h <= abajo)
        return;
    pie();
    if (alMarcar && posicion)
        alMarcar(pagina + 1, *posicion);
    if ((ultima_ >= 0 && pagina >= ultima_) || (basta && basta()))
        throw Corte{};
    ++pagina;
    // Pages outside the drawn set never reach the device, so asking for a range yields only those
    // pages, with no blank ones before them.
    if (dev_ && dibuja()) {
        if (empezada_ && !dev_->newPage())
            throw FalloPagina{};
        empezada_ = true;
    }
    escala();
    encabezado();
    // Set only while a table lays out its rows, so the new page repeats that table's column
    // heading.
    if (alContinuar)
        alContinuar();
}

void Hoja::encabezado()
{
    const double top = mm(12);
    texto(QRectF(izq, top, util(), mm(7)), def.titulo, fuente(14, true), Qt::AlignLeft | Qt::AlignVCenter);
    // An 11-character CUIT is split 2-8-1, so "12345678901" becomes "12-34567890-1"; any other
    // length is printed unchanged.
    texto(QRectF(izq, top, util(), mm(7)),
          QStringLiteral("C.U.I.T. %1")
              .arg(ctx.cuit.size() == 11 ? ctx.cuit.left(2) + u'-' + ctx.cuit.mid(2, 8) + u'-' + ctx.cuit.right(1) : ctx.cuit),
          fuente(10, true), Qt::AlignRight | Qt::AlignVCenter);
    double yy = top + mm(8);
    if (!cabecera_) {
        QStringList lineas;
        const QString agente = ctx.formula(QStringLiteral("razonsocial"));
        if (!agente.isEmpty())
            lineas << QStringLiteral("Agente: ") + agente;
        if (def.cabecera)
            lineas += def.cabecera(ctx);
        // At most two lines are kept, the agent's name counting as one, so the heading fits its
        // fixed height.
        cabecera_ = lineas.mid(0, 2);
    }
    for (const QString& l : *cabecera_) {
        texto(QRectF(izq, yy, util(), mm(5)), l, fuente(9), Qt::AlignLeft | Qt::AlignVCenter);
        yy += mm(5);
    }
    // The body always starts at the same offset, whatever the number of heading lines: 120 + 200 +
    // 30 = 350 units from the top.
    yy = top + mm(kAltoEncabezado - 4);
    linea(izq, yy, der, yy, 5);
    y = yy + mm(3);
}

void Hoja::pie()
{
    const double yy = alto - mm(12) - mm(6);
    linea(izq, yy, der, yy, 2);
    // Formatted once per Hoja, so every page of a run carries the same issue time.
    if (emitido_.isEmpty())
        emitido_ = QStringLiteral("VELDA - %1 - emitido el %2")
                       .arg(def.titulo, QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    texto(QRectF(izq, yy + mm(1), util(), mm(5)), emitido_, fuente(7), Qt::AlignLeft | Qt::AlignVCenter);
    texto(QRectF(izq, yy + mm(1), util(), mm(5)), QStringLiteral("Hoja %1").arg(pagina + 1), fuente(7), Qt::AlignRight | Qt::AlignVCenter);
}

void Hoja::texto(const QRectF& r, const QString& t, const QFont& f, int flags)
{
    // A page that is not drawn skips only the painting; callers still advance positions, so the
    // layout is the same on every page.
    if (!dibuja() || t.isEmpty())
        return;
    p.setFont(f);
    p.setPen(Qt::black);
    if (flags & Qt::TextWordWrap) {
        p.drawText(r, flags, t);
        return;
    }
    // One line placed here: the rectangle form lays the text out for breaking,
    // which a report of thousands of pages paid for at every cell.
    const QFontMetricsF fm(f);
    QString linea = t;
    double w = fm.horizontalAdvance(linea);
    // Text wider than the rectangle is cut with an ellipsis instead of running into the next cell.
    if (w > r.width()) {
        linea = fm.elidedText(t, Qt::ElideRight, r.width());
        w = fm.horizontalAdvance(linea);
    }
    const double x = flags & Qt::AlignRight ? r.right() - w : flags & Qt::AlignHCenter ? r.left() + (r.width() - w) / 2 : r.left();
    // To centre vertically, the line's box is centred in the rectangle and the baseline is set one
    // ascent below the box's top.
    const double y = flags & Qt::AlignTop      ? r.top() + fm.ascent()
                     : flags & Qt::AlignBottom ? r.bottom() - fm.descent()
                                               : r.top() + (r.height() - fm.height()) / 2 + fm.ascent();
    p.drawText(QPointF(x, y), linea);
}

double Hoja::altoTexto(const QString& t, const QFont& f, double w)
{
    const QFontMetricsF fm(f);
    // The box is 1e6 units tall, so height never limits the wrapping. The result is at least one
    // line high, even for empty text.
    const QRectF r = fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, t);
    return std::max(r.height(), fm.height());
}

void Hoja::linea(double x1, double y1, double x2, double y2, double grosor, Qt::PenStyle estilo)
{
    if (!dibuja())
        return;
    p.setPen(QPen(Qt::black, grosor, estilo));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void Hoja::caja(const QRectF& r, double grosor, const QColor& fondo)
{
    if (!dibuja())
        return;
    p.setPen(grosor > 0 ? QPen(Qt::black, grosor) : QPen(Qt::NoPen));
    p.setBrush(fondo);
    p.drawRect(r);
    // The brush is cleared so later shapes on the same painter are not filled with this box's
    // background.
    p.setBrush(Qt::NoBrush);
}

// ---- tables ----

void dibujoTabla(Hoja& h, const Tabla& t, int indice, const Marca* desde)
{
    const QFont fCelda = fuente(8);
    const QFont fTitulo = fuente(8, true);
    const QFont fDetalle = fuente(7, false, true);
    const double renglon = mm(5);
    const double altoDetalle = mm(4);
    const double pad = mm(1);
    const double altoLinea = QFontMetricsF(fCelda).height();

    double total = 0;
    for (const Columna& c : t.cols)
        total += c.ancho;
    // Column edges are running sums of each share of the usable width. Shares 1, 2 and 1 over
    // portrait's 1800 units, starting at 150, give edges 150, 600, 1500 and 1950.
    std::vector<double> xs{h.izq};
    for (const Columna& c : t.cols)
        xs.push_back(xs.back() + h.util() * c.ancho / total);

    if (!t.titulo.isEmpty() && !desde) {
        // Room for the title and a few rows is asked for together, so a title is never left alone
        // at the foot of a page. A resumed table skips the title because it is on an earlier page.
        h.necesito(mm(8) + 4 * renglon);
        h.texto(QRectF(h.izq, h.y, h.util(), mm(7)), t.titulo, fuente(11, true));
        h.y += mm(8);
    }
    auto encabezado = [&] {
        const QRectF fila(h.izq, h.y, h.util(), renglon + mm(1));
        h.caja(fila, 2, QColor(225, 225, 225));
        for (size_t i = 0; i < t.cols.size(); ++i)
            h.texto(QRectF(xs[i] + pad, h.y, xs[i + 1] - xs[i] - 2 * pad, fila.height()), t.cols[i].titulo, fTitulo,
                    int(t.cols[i].alineacion | Qt::AlignVCenter));
        h.y += fila.height() + mm(0.5);
    };
    // Room for the heading plus a couple of rows is asked for, so the heading never ends a page
    // alone.
    if (!desde)
        h.necesito(3 * renglon);
    encabezado(); // resumed, at the top of its page as a break leaves it
    h.alContinuar = encabezado;

    // Conditions of our own, then the caller's selection on this table, all bound.
    Condition cond = t.filtro ? t.filtro(h.ctx) : Condition{};
    // preparo checked each selection field against the table's real columns, so the name may be
    // spliced into the SQL; the value is always bound.
    for (const Condicion& c : h.ctx.seleccion)
        if (c.tabla.compare(t.origen, Qt::CaseInsensitive) == 0)
            cond = cond && Condition{c.campo + QStringLiteral(" = ?"), {c.valor}};
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(t.columnas, t.origen);
    if (!cond.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + cond.sql;
    if (!t.orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + t.orden;
    QVariantList params = cond.params;
    if (desde) {
        // LIMIT -1 means no limit in SQLite. The OFFSET skips the rows drawn on earlier pages, as
        // counted in the Marca.
        sql += QStringLiteral(" LIMIT -1 OFFSET ?");
        params << desde->fila;
    }

    // The rows laid out so far and their totals (exact: no binary fractions add
    // up), which is also where a page that begins at the next row begins.
    Marca actual = desde ? *desde : Marca{indice, 0, std::vector<qint64>(t.totales.size(), 0)};
    // A resumed table starts from a copy of its Marca, so the row count and totals carry on from
    // earlier pages. These references update that copy in place.
    std::vector<qint64>& sumas = actual.sumas;
    qint64& filas = actual.fila;
    // necesito runs before a row is drawn and counted. A mark taken at a break therefore holds
    // exactly the rows before the one that opens the new page, which is where OFFSET resumes.
    h.posicion = &actual;
    Cursor cur = h.ctx.db->cursor(sql, params);
    while (cur.next()) {
        const Row r = cur.row();
        const bool destacada = t.destacada && t.destacada(r);
        QStringList valores;
        double alto = renglon;
        for (size_t i = 0; i < t.cols.size(); ++i) {
            valores << t.cols[i].valor(r);
            // A wrapped cell's height gets the same padding a one-line row has around its text.
            if (t.cols[i].ajusta && !valores.back().isEmpty())
                alto = std::max(alto, h.altoTexto(valores.back(), fCelda, xs[i + 1] - xs[i] - 2 * pad) + (renglon - altoLinea));
        }
        const QString detalle = t.detalle ? t.detalle(r) : QString();
        const double altoFila = alto + (detalle.isEmpty() ? 0 : altoDetalle);
        // The extra half millimetre is for the dotted separator and the gap after it.
        h.necesito(altoFila + mm(0.5));
        // Every cell's first line on the same baseline, wrapped ones running below it.
        for (size_t i = 0; i < t.cols.size(); ++i) {
            const double x = xs[i] + pad, w = xs[i + 1] - xs[i] - 2 * pad;
            if (t.cols[i].ajusta)
                h.texto(QRectF(x, h.y + (renglon - altoLinea) / 2, w, alto), valores[i], destacada ? fTitulo : fCelda,
                        int(t.cols[i].alineacion) | Qt::AlignTop | Qt::TextWordWrap);
            else
                h.texto(QRectF(x, h.y, w, renglon), valores[i], destacada ? fTitulo : fCelda, int(t.cols[i].alineacion) | Qt::AlignVCenter);
        }
        if (!detalle.isEmpty())
            h.texto(QRectF(xs[1] + pad, h.y + alto - mm(0.5), h.der - xs[1] - pad, altoDetalle), detalle, fDetalle);
        h.y += altoFila;
        h.linea(h.izq, h.y, h.der, h.y, 1, Qt::DotLine);
        h.y += mm(0.5);
        ++filas;
        // A Total without valor is not summed here; it is shown as the row count instead.
        for (size_t i = 0; i < t.totales.size(); ++i)
            if (t.totales[i].valor)
                sumas[i] += t.totales[i].valor(r);
    }
    // Cleared so later breaks, in the totals or the next table, neither repeat this heading nor
    // report a Marca pointing at this local.
    h.alContinuar = nullptr;
    h.posicion = nullptr;
    if (filas == 0) {
        h.necesito(renglon);
        h.texto(QRectF(h.izq + pad, h.y, h.util(), renglon), t.vacio, fuente(9, false, true));
        h.y += renglon;
    }
    if (!t.totales.empty()) {
        h.necesito(renglon * double(t.totales.size()) + mm(3));
        h.linea(h.izq, h.y + mm(0.5), h.der, h.y + mm(0.5), 4);
        h.y += mm(1.5);
        for (size_t i = 0; i < t.totales.size(); ++i) {
            const Total& tt = t.totales[i];
            // With one decimal the sum is in tenths, so 12345 stands for 1234.5 when Importe
            // formats it.
            const QString v = !tt.valor           ? formatNumero(double(filas), 0)
                              : tt.decimales == 1 ? Importe::deDecimos(sumas[i]).texto()
                                                  : formatNumero(double(sumas[i]), 0);
            h.texto(QRectF(h.izq, h.y, h.util() - pad, renglon), tt.etiqueta + QStringLiteral(":  ") + v, fuente(9, true),
                    Qt::AlignRight | Qt::AlignVCenter);
            h.y += renglon;
        }
    }
    // Leaves a 4 mm gap before whatever follows.
    h.y += mm(4);
}

// ---- Trabajo ----

// What the runs so far learnt of the report's pages.
struct Trabajo::Paginado {
    // Runs fill this as they pass page breaks inside table rows; try_emplace keeps only the first
    // Marca for each page.
    std::map<int, Marca> marcas; // by the page they begin
    // Starts at 1 because any report has a first page; total is set once a run reaches the end.
    int conocidas = 1;           // pages known to exist
    std::optional<int> total;
};

// paginado_ exists from construction on, and the methods below dereference it without checking.
Trabajo::Trabajo() : paginado_(std::make_unique<Paginado>()) {}
Trabajo::~Trabajo() = default;
Trabajo::Trabajo(Trabajo&&) noexcept = default;
Trabajo& Trabajo::operator=(Trabajo&&) noexcept = default;

bool Trabajo::apaisado() const
{
    return def_ && def_->apaisado;
}

const QString& Trabajo::titulo() const
{
    static const QString vacio;
    return def_ ? def_->titulo : vacio;
}

QStringList reportesDisponibles()
{
    QStringList out;
    for (const Definicion& d : catalogo())
        out << d.nombre;
    return out;
}

QStringList formulasDelReporte(const QString& nombre)
{
    for (const Definicion& d : catalogo())
        if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return d.formulas;
    return {};
}

int Trabajo::preparo(Database& db, const QString& cuit, const PedidoImpresion& pedido)
{
    // Cleared first, so a request that fails any check leaves the job with no report.
    def_ = nullptr;
    ctx_ = Contexto{};
    const QString nombre = nombreReporte(pedido.reporte);
    const Definicion* def = nullptr;
    // There is no break, so if two definitions share a name, the last one wins.
    for (const Definicion& d : catalogo())
        if (d.nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            def = &d;
    if (!def)
        return error::ReporteInexistente;
    if (pedido.destino < 0 || pedido.destino > 2)
        return error::DestinoInvalido;

    // The checks that follow run in order: each formula's syntax and then its name, the report's
    // own verifica, the selection's syntax, the tables' visibility, and finally the selection's
    // table and field. Each failure returns its own engine number.
    Contexto ctx;
    ctx.db = &db;
    ctx.cuit = cuit;
    for (const QString& texto : pedido.formulas) {
        const auto f = leoFormula(texto);
        if (!f)
            return error::SintaxisFormula;
        if (!def->formulas.contains(f->nombre, Qt::CaseInsensitive))
            return error::FormulaDesconocida;
        // Keys are lowercased so lookups ignore case; a formula given twice keeps its last value.
        ctx.formulas.insert(f->nombre.toLower(), f->valor);
    }

    if (def->verifica)
        if (const int rc = def->verifica(ctx))
            return rc;

    const auto seleccion = leoSeleccion(pedido.seleccion);
    if (!seleccion)
        return error::SintaxisFormula;

    // Every table the report reads must be visible through this connection.
    QHash<QString, QStringList> columnas;
    QStringList tablas = def->requiere;
    for (const Tabla& t : def->tablas)
        tablas << t.origen;
    for (const QString& t : tablas) {
        const auto cols = columnasDe(db, t);
        if (!cols)
            return error::TablaInexistente;
        columnas.insert(t.toLower(), *cols);
    }
    // The selection may only name fields of the tables the report lists.
    for (Condicion c : *seleccion) {
        bool deUnaTabla = false;
        for (const Tabla& t : def->tablas)
            deUnaTabla = deUnaTabla || t.origen.compare(c.tabla, Qt::CaseInsensitive) == 0;
        if (!deUnaTabla)
            return error::SintaxisFormula;
        const QStringList& cols = columnas.value(c.tabla.toLower());
        const auto it =
            std::find_if(cols.begin(), cols.end(), [&](const QString& n) { return n.compare(c.campo, Qt::CaseInsensitive) == 0; });
        // The column name is checked as an identifier too, because dibujoTabla splices it into
        // "campo = ?".
        if (it == cols.end() || !identificadorSeguro(*it))
            return error::SintaxisFormula;
        // The loop takes each Condicion by copy, so the field can be replaced with the column's
        // own spelling: a selection naming "importe" stores "Importe" if that is how the table
        // spells it.
        c.campo = *it;
        ctx.seleccion.push_back(c);
    }
    def_ = def;
    ctx_ = std::move(ctx);
    // Marks and page counts from an earlier request would describe another report.
    paginado_ = std::make_unique<Paginado>();
    return error::Ninguno;
}

namespace {

// The whole report, or from a page that begins inside a table's rows.
void corroReporte(Hoja& h, int paginaDesde = 0, const Marca* desde = nullptr)
{
    const auto& tablas = h.def.tablas;
    // A resumed run starts inside a table, so the form body and the earlier tables, which lie on
    // earlier pages, are skipped.
    if (desde) {
        h.empiezoEn(paginaDesde);
    } else {
        h.empiezo();
        if (h.def.cuerpo)
            h.def.cuerpo(h);
    }
    for (int i = desde ? desde->tabla : 0; i < int(tablas.size()); ++i)
        dibujoTabla(h, tablas[size_t(i)], i, desde && i == desde->tabla ? desde : nullptr);
    h.termino();
}

} // namespace

int Trabajo::dibujo(QPagedPaintDevice& dispositivo, const QPageRanges& paginas) const
{
    if (!def_)
        return error::Interno;
    // Zero margins, because the Hoja places everything in page coordinates itself.
    dispositivo.setPageLayout(
        QPageLayout(QPageSize(QPageSize::A4), def_->apaisado ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter p;
    if (!p.begin(&dispositivo))
        return error::ArchivoIncorrecto;
    try {
        // QPageRanges counts pages from 1 and the Hoja from 0: a range of 2-3 draws indices 1 and
        // 2 and stops after 2. An empty range draws every page and runs to the end.
        Hoja h(
            p, *def_, ctx_, &dispositivo, [&](int n) { return paginas.isEmpty() || paginas.contains(n + 1); },
            paginas.isEmpty() ? -1 : paginas.lastPage() - 1);
        corroReporte(h);
    } catch (const Corte&) {
        // the last page asked for is drawn
    } catch (const FalloPagina&) {
        p.end();
        // A device that refuses a new page is reported as a full disk.
        return error::DiscoLleno;
    } catch (const Error&) {
        p.end();
        return error::AlAbrirInforme;
    }
    p.end();
    return error::Ninguno;
}

bool Trabajo::corro(QPainter& p, int pagina, bool dibujar, const std::function<bool()>& basta) const
{
    Paginado& pg = *paginado_;
    // From the last page known to begin inside rows, at or before the one asked for.
    const Marca* desde = nullptr;
    int paginaDesde = 0;
    const int objetivo = pagina < 0 ? std::numeric_limits<int>::max() : pagina;
    // Finds the nearest mark at or before the page: with marks at 3 and 7, page 5 resumes at 3. A
    // pagina of −1 takes the last mark.
    if (auto it = pg.marcas.upper_bound(objetivo); it != pg.marcas.begin()) {
        --it;
        paginaDesde = it->first;
        desde = &it->second;
    }
    const Marca inicio = desde ? *desde : Marca{}; // the map may grow during the run
    // ultima is the page itself, so reaching it throws Corte; with −1 the run goes to the end.
    Hoja h(
        p, *def_, ctx_, nullptr, [dibujar, pagina](int n) { return dibujar && n == pagina; }, pagina);
    h.alMarcar = [&pg](int n, const Marca& m) {
        // Reached on every break inside rows, so each such page records where it begins, and the
        // page after it becomes known.
        pg.marcas.try_emplace(n, m);
        pg.conocidas = std::max(pg.conocidas, n + 1);
    };
    // Every page break says one more page exists; a step stops only past the
    // pages earlier runs reached, so each one learns something.
    const int alcanzadas = pg.conocidas;
    // A break on page n (0-based) proves page n + 1 exists, so n + 2 pages are known: a break on
    // page 4 makes 6. Stopping is allowed only past the pages earlier runs reached, and only when
    // the caller's basta agrees.
    h.basta = [&h, &pg, &basta, alcanzadas] {
        pg.conocidas = std::max(pg.conocidas, h.pagina + 2);
        return basta && h.pagina + 1 >= alcanzadas && basta();
    };
    try {
        corroReporte(h, paginaDesde, desde ? &inicio : nullptr);
    } catch (const Corte&) {
        // Corte means the page asked for was reached and, when drawing, drawn.
        return true;
    } catch (const Error& e) {
        return false;
    }
    // The run reached the end of the report.
    pg.total = h.pagina + 1;
    pg.conocidas = *pg.total;
    // The page asked for exists only if the run got at least that far.
    return pagina < 0 || pagina <= h.pagina;
}

int Trabajo::paginas() const
{
    if (!listo())
        return 0;
    // With no basta a run goes to the end, so this usually loops once. It stops if a run learns
    // nothing, as after a query error.
    while (!paginasTotales())
        if (!avanzoPaginado({}))
            break;
    return paginasTotales().value_or(paginado_->conocidas);
}

int Trabajo::paginasConocidas() const
{
    return listo() ? paginado_->conocidas : 0;
}

std::optional<int> Trabajo::paginasTotales() const
{
    return listo() ? paginado_->total : std::nullopt;
}

bool Trabajo::avanzoPaginado(const std::function<bool()>& basta) const
{
    if (!listo() || paginado_->total)
        return listo();
    // A 1×1 image gives the painter a device; nothing is painted because dibujar is false.
    QImage img(1, 1, QImage::Format_Mono);
    QPainter p(&img);
    const int antes = paginado_->conocidas;
    corro(p, -1, false, basta);
    // A run that learnt nothing would only repeat itself.
    return paginado_->total || paginado_->conocidas > antes;
}

bool Trabajo::dibujoPagina(QPainter& p, int pagina) const
{
    // Pages past a known total are refused without running the layout.
    if (!listo() || pagina < 0 || (paginado_->total && pagina >= *paginado_->total))
        return false;
    return corro(p, pagina, true, {});
}

namespace {
// The PDF written aside and checked on disk, not yet in place.
int preparoPdf(const Trabajo& t, const QString& archivo, std::optional<OutputFile>& f)
{
    // Empty names and directories are refused before any file is created.
    if (archivo.trimmed().isEmpty() || QFileInfo(archivo).isDir())
        return error::ArchivoIncorrecto;
    try {
        f.emplace(archivo);
    } catch (const Error& e) {
        // Only a full disk gets its own number; any other failure to open the file counts as a bad
        // file.
        return e.kind() == err::DiskFull ? error::DiscoLleno : error::ArchivoIncorrecto;
    }
    try {
        {
            // The writer lives in its own block, so it is destroyed before prepare() checks the
            // file on disk. At 600 dpi, escala maps one unit to about 2.36 pixels.
            QPdfWriter w(&f->device());
            w.setResolution(600);
            w.setCreator(QStringLiteral("VELDA"));
            w.setTitle(t.titulo());
            if (const int rc = t.dibujo(w)) {
                // Resetting the optional drops the aside file before the drawing's error is
                // returned.
                f.reset();
                return rc;
            }
        }
        f->prepare();
    } catch (const Error& e) {
        f.reset();
        return e.kind() == err::DiskFull ? error::DiscoLleno : error::FalloArchivo;
    }
    return error::Ninguno;
}
} // namespace

int escriboPdf(const Trabajo& t, const QString& archivo)
{
    // Written aside and put in place whole: a failed run leaves no half file.
    std::optional<OutputFile> f;
    if (const int rc = preparoPdf(t, archivo, f))
        return rc;
    try {
        f->commit();
    } catch (const Error& e) {
        return e.kind() == err::DiskFull ? error::DiscoLleno : error::FalloArchivo;
    }
    return error::Ninguno;
}

int preparoPdf(Database& db, const QString& cuit, const PedidoImpresion& pedido, const QString& archivo, std::optional<OutputFile>& salida,
               bool reemplaza)
{
    Trabajo t;
    if (const int rc = t.preparo(db, cuit, pedido))
        return rc;
    // An existing directory passes this check; preparoPdf then refuses it as a bad file.
    if (!reemplaza && QFileInfo::exists(archivo) && !QFileInfo(archivo).isDir())
        return error::ArchivoExiste;
    // The file is left prepared in salida, and putting it in place is up to the caller.
    return preparoPdf(t, archivo, salida);
}

int generoPdf(Database& db, const QString& cuit, const PedidoImpresion& pedido, const QString& archivo, bool reemplaza)
{
    Trabajo t;
    if (const int rc = t.preparo(db, cuit, pedido))
        return rc;
    if (!reemplaza && QFileInfo::exists(archivo) && !QFileInfo(archivo).isDir())
        return error::ArchivoExiste;
    // Same checks as preparoPdf, but here the file is also committed.
    return escriboPdf(t, archivo);
}

} // namespace velda::impresion
