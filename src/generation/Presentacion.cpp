/*
 * Builds a declaration's presentation. It writes a main XML document from the declaration's detail
 * and address rows, then a control document that carries the main document's size. It packs both
 * into an inner and an outer zip with an external program and checks each archive by unpacking it
 * and comparing it with its sources. Finally it copies the outer archive into the destination
 * folder and marks the declaration as generated. generarPresentacion runs these steps in that
 * order, and one Avance spreads the progress over weighted stages per record code. Failures
 * surface as Error values of kind Rule, Io, External or FileNotFound.
 */
#include "Presentacion.h"

#include "LectorZip.h"
#include "Tuberia.h"

#include "details/Detalle.h"
#include "forms/Formats.h"
#include "forms/General.h"
#include "shell/CommandRunner.h"
#include "store/FormaAlmacenada.h"
#include "store/OutputFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <future>

namespace velda {

namespace {
const QString kDetalleC = QStringLiteral("DatosCorralones");
const QString kDetalleE = QStringLiteral("DatosEmpConstructoras");

QString tablaDetalle(const QString& actividad)
{
    // Only the activity "C" picks the corralones table; any other value, including an empty one,
    // picks the construction companies table.
    return actividad == u"C" ? kDetalleC : kDetalleE;
}

// The select list of a record builder's columns, in its order. Dates go out as
// their stored text: read as date-times they would cost a time-zone lookup
// each.
QString seleccion(const QStringList& columnas, const QString& t, const QString& tablaPropia)
{
    QStringList c;
    for (const QString& n : columnas) {
        // controlCUIT is always selected as NULL. Com_TipoDocume and Com_CUIT are NULL only when
        // the table read is not the detail table, as in the address pass, which calls this with an
        // empty detail name.
        const bool ajena = n == u"controlCUIT" || (tablaPropia != t && (n == u"Com_TipoDocume" || n == u"Com_CUIT"));
        // For example, in the address pass a column Com_FechaAlta comes out as
        // "CAST(Domicilio.Com_FechaAlta AS TEXT) AS Com_FechaAlta", and the alias keeps the column
        // name the record builder expects.
        if (ajena)
            c << QStringLiteral("NULL"); // filled from the rows already read
        else if (n.startsWith(QStringLiteral("Com_Fecha")))
            c << QStringLiteral("CAST(%1.%2 AS TEXT) AS %2").arg(tablaPropia, n);
        else
            c << tablaPropia + u'.' + n;
    }
    // The columns keep the order of `columnas`, so position i in a row read with this list is
    // column i of the record builder.
    return c.join(QStringLiteral(", "));
}

Error noSeLee(const QFile& f)
{
    // Used both when a file will not open and when a read fails midway; the path is shown with
    // native separators next to Qt's own error text.
    return Error(err::Io, QStringLiteral("No se pudo leer el archivo %1: %2").arg(QDir::toNativeSeparators(f.fileName()), f.errorString()));
}

// Reports progress in steps of a thousandth of the whole, not on every record.
class Avance {
public:
    // total_ is at least 1 and paso_ is total_/1000 but at least 1. With a total of 6,900, paso_
    // is 6, so about a thousand reports go out. f_ is held by reference, so the callable passed in
    // must outlive this object.
    Avance(const std::function<void(int, int)>& f, int total) : f_(f), total_(std::max(1, total)), paso_(std::max(1, total_ / 1000))
    {
        if (f_)
            f_(0, total_);
    }
    void hasta(int hecho)
    {
        // Progress only moves forward: a value at or below the last one is ignored, so
        // out-of-order calls cannot make the bar go back.
        if (hecho <= hecho_)
            return;
        hecho_ = std::min(hecho, total_);
        // A report goes out once the value has moved at least paso_ since the last report, or when
        // it reaches the total, so the final value is always reported.
        if (f_ && (hecho_ - ultimo_ >= paso_ || hecho_ >= total_)) {
            ultimo_ = hecho_;
            f_(hecho_, total_);
        }
    }
    // The part of the way from `desde` to `hasta` a step has gone.
    std::function<void(double)> tramo(int desde, int hasta)
    {
        // Captures this, so the returned function must not be called after the Avance is gone. For
        // example, tramo(4000, 6600) called with 0.5 reports 5300; values outside 0..1 are clamped
        // first.
        return [this, desde, hasta](double parte) { this->hasta(desde + int(std::clamp(parte, 0.0, 1.0) * (hasta - desde))); };
    }
    void fin() { hasta(total_); }

private:
    const std::function<void(int, int)>& f_;
    int total_;
    int paso_;
    int hecho_ = 0;
    int ultimo_ = 0;
};

// How the time of a presentation shares out per record, as
// bench/generation_bench.sh measures it at 99,999 records: each pass over the
// records 20, packing the main document 22, the outer archive and the checks
// 4, putting the archive in place 3.
constexpr int kPorPasada = 20;
// The packing share, 26, is the 22 of the main document plus the 4 of the outer archive and the
// checks.
constexpr int kPorEmpaque = 26;
constexpr int kPorEntrega = 3;
// About 0.846: the part of the packing stage given to the inner archive; the outer one and the
// checks take the rest.
constexpr double kEmpaquePrincipal = 22.0 / kPorEmpaque;

} // namespace

FirmanteRegistro cargoFirmante(const Database& db, const QString& cuit)
{
    // Because both joins are inner joins, a signer whose Fir_Caracter or Fir_TipoDocume has no
    // matching row yields no rows and gets the same error as a missing signer.
    const Rows r = db.query(QStringLiteral("SELECT DatosFirmante.*, Caracter.Descrip, "
                                           "DocumentoFirmante.descrip, DocumentoFirmante.controlCUIT "
                                           "FROM DatosFirmante INNER JOIN Caracter ON "
                                           "DatosFirmante.Fir_Caracter = Caracter.IdCaracter "
                                           "INNER JOIN DocumentoFirmante ON DocumentoFirmante.idTipoDoc = "
                                           "DatosFirmante.Fir_TipoDocume WHERE DatosFirmante.cuit = ?"),
                            {cuit});
    if (r.empty())
        throw Error(err::Rule, QStringLiteral("Faltan los datos del firmante del agente."));
    // When more than one row matches the CUIT, only the first is used.
    const Row& f = r.front();
    FirmanteRegistro s;
    s.apellidoNombre = f.text(u"Fir_ApelliyNombre");
    s.caracter = f.value(u"Fir_Caracter");
    s.tipoDocume = f.value(u"Fir_TipoDocume");
    s.nroDocume = f.text(u"Fir_NroDocume");
    s.controlCuit = f.integer(u"controlCUIT") != 0;
    s.email = f.text(u"Fir_Email");
    return s;
}

namespace {

// A record the authority could not read stops the generation, naming it.
Error errorRegistro(const QString& tipo, std::optional<qint64> codigo, const std::optional<CampoInvalido>& f)
{
    // Without a code the fault is in the header record; with one, it names the detail number.
    const QString donde = codigo ? QStringLiteral("en el registro %1 del detalle número %2").arg(tipo).arg(*codigo)
                                 : QStringLiteral("en el registro %1 (encabezado)").arg(tipo);
    QString que;
    // No field description means the record as a whole has the wrong width. An empty character
    // means a field overflowed its width. Otherwise the field holds a character the document
    // rejects.
    if (!f)
        que = QStringLiteral("el registro no tiene el ancho de su diseño");
    else if (f->caracter.isEmpty())
        que = QStringLiteral("el campo %1 ocupa %2 caracteres (\"%3\") y su lugar es de %4")
                  .arg(f->columna)
                  .arg(f->texto.size())
                  .arg(f->texto.trimmed())
                  .arg(f->ancho);
    else
        que = QStringLiteral("el campo %1 contiene un caracter que el documento no admite: '%2'").arg(f->columna, f->caracter);
    return Error(err::Rule, QStringLiteral("No se puede generar la presentación: %1, %2.").arg(donde, que));
}

// Writes the main document in order: header, DATOS-WEB, record 01, one pass of 02 records over the
// detail table, one pass of 03 records over Domicilio, and the three 90 totals. Progress covers 0
// to 2·kPorPasada·(ultimoCodigo+1) across the two passes.
void escriboPrincipal(XmlWriter& doc, const Database& db, const AgentContext& agente, const DeclarationKey& key, const DatosPresentacion& d,
                      const QDate& vencimiento, ContadorRegistros& contador, Avance& avance, ResultadoGeneracion& res, int ultimoCodigo)
{
    const GeneradorXML gen(db);
    const bool corralon = key.actividad == u"C";
    escriboEncabezado(doc, gen);

    // The aliases carry the layout; the agent's name and the due date go in as
    // values.
    const Condition cond = condicionDeclaracion(key);
    // The three ? placeholders take the CUIT, the trade name and the due date in that order; %1 is
    // the regime number (10 or 9) and %2 its quoted description.
    const QString web = QStringLiteral("SELECT ? AS 'N-CUIT', ? AS 'C-RAZON-SOCIAL/L50D0', Dj_Anio AS "
                                       "'ANIO', Dj_Periodo AS 'PERIODO/L02D0', "
                                       "Dj_NroRectif AS 'N-RECTIF/L02D0', '201B' AS 'C-FORMUL/L04D0', '001' "
                                       "AS 'C-CONCEP/L03D0', "
                                       "'0' AS 'C-TIPO-MULTA/L01D0', '' AS 'C-DESCRIP-MULTA/L20D0', 0 AS "
                                       "'I-A-PAGAR/L15D1', "
                                       "%1 AS 'TIPO-REGIMEN/L2D0', %2 AS 'C-DESCRIP-REGIMEN/L30D0', '1' AS "
                                       "'TIPO-PRESENTACION/L1D0', "
                                       "'Cuatrimestral' AS 'C-DESCRIP-PRESENT/L30D0', ? AS 'F-VENCIM/' FROM "
                                       "DDJJ Where ")
                            .arg(corralon ? 10 : 9)
                            .arg(sqlQuote(corralon ? QStringLiteral("CORRALONES") : QStringLiteral("EMPRESAS CONSTRUCTORAS"))) +
                        cond.sql;
    // The order must match the placeholders: the three values of the SELECT list first, then the
    // condition's own parameters for the WHERE clause that follows.
    QVariantList params{agente.cuit, agente.razonSocial.left(50), vencimiento};
    params += cond.params;
    gen.agregarConsulta(doc, QStringLiteral("DATOS-WEB"), web, params);

    Cabecera cab;
    cab.cuit = soloDigitos(agente.cuit);
    cab.razonSocial = agente.razonSocial;
    cab.tipo = tipoPresentacion(d.tipo);
    cab.rectif = d.rectif;
    cab.anio = d.anio;
    cab.periodo = d.periodo;
    cab.actividad = key.actividad;
    cab.firmante = cargoFirmante(db, agente.cuit);
    // The header is checked before anything is written for it, so a bad signer or name stops
    // generation with a precise message.
    if (const auto f = campoInvalidoREG_01(cab))
        throw errorRegistro(QStringLiteral("01"), std::nullopt, f);
    doc.elemento(QStringLiteral("DATOS"), REG_01(cab));
    // Each anotar counts one record of its type; these counts become the 90 totals and the
    // result's counts at the end.
    contador.anotar(1);

    const QString t = tablaDetalle(key.actividad);
    const Condition condT = condicionDeclaracion(key, t);
    const QByteArray datos("DATOS");

    // The document types are a handful of rows: joined in memory, not per record.
    QHash<qint64, DocumentType> tipos;
    // Keyed by idTipoDoc; if two types share an id, insert keeps the one loaded last.
    for (DocumentType& t : loadDocumentTypes(db, TablaDocumentos::Registros))
        tipos.insert(t.idTipoDoc, std::move(t));
    // What an address record takes from its detail record (its document, as
    // written), kept from the first pass: the last detail of each code counts.
    struct Detalle {
        qint64 codigo;
        qsizetype desde;
        qsizetype largo;
    };
    std::vector<Detalle> detalles;
    detalles.reserve(size_t(std::max(16, ultimoCodigo)));
    std::string documentos;

    std::string registro;
    registro.reserve(512);
    std::string documento;
    const int ancho02 = anchoREG_02(key.actividad);
    {
        // Dj_Secuencia is always 0; saying so lets the key's index give the order.
        const QStringList& cols = columnasREG_02(key.actividad);
        // Positions of the document type and CUIT in each row v, used to look up the type and to
        // build the document text.
        const int iTipo = int(cols.indexOf(QStringLiteral("Com_TipoDocume")));
        const int iCuit = int(cols.indexOf(QStringLiteral("Com_CUIT")));
        // Ordered by code, which both the progress figure and the sorted check below rely on.
        Cursor c = db.cursor(QStringLiteral("SELECT %3 FROM %1 WHERE %2 AND "
                                            "%1.Dj_Secuencia = 0 ORDER BY %1.Com_Codigo")
                                 .arg(t, condT.sql, seleccion(cols, t, t)),
                             condT.params);
        // Only the writing thread touches the document and what it collects until termino().
        Tuberia escritura(int(cols.size()), [&](const ValorCrudo* v) {
            // The raw value of Com_TipoDocume is the key into the in-memory types.
            const auto tipo = tipos.constFind(v[iTipo].comoEntero());
            if (tipo == tipos.cend())
                return; // a type missing from TipoDocumento: no record, as an inner join
            documento.clear();
            documentoREG(documento, v[iTipo], v[iCuit], tipo->controlCUIT);
            registro.clear();
            REG_02(registro, v, QByteArrayView(documento.data(), qsizetype(documento.size())), corralon);
            // A record of the wrong width is rebuilt field by field by campoInvalidoREG_02 only
            // now, to name the faulty field; valid records skip that cost.
            if (!registroAdmitido(registro, ancho02))
                throw errorRegistro(QStringLiteral("02"), v[0].comoEntero(),
                                    campoInvalidoREG_02(v, key.actividad, QString::fromStdString(documento)));
            doc.elementoSimple(datos, QByteArrayView(registro.data(), qsizetype(registro.size())));
            contador.anotar(2);
            // Only documents whose type has idTipoClaveDoc 1 are kept, so details of other types
            // never get address records.
            if (tipo->idTipoClaveDoc == 1) {
                // The offset is taken before the append, so desde points at the start of this
                // document's bytes.
                detalles.push_back({v[0].comoEntero(), qsizetype(documentos.size()), qsizetype(documento.size())});
                documentos += documento;
            }
        });
        // The loop ends when the cursor runs out or agrego returns false. With code 500, progress
        // is 20·500 = 10,000.
        while (c.next() && escritura.agrego(c))
            avance.hasta(kPorPasada * int(c.integer(0)));
        // Must come before `detalles` and `documentos` are used below, because until then the
        // writing thread may still be filling them.
        escritura.termino();
    }
    // Usually in order already; stable, so the last of equal codes stays last.
    const auto porCodigo = [](const Detalle& a, const Detalle& b) { return a.codigo < b.codigo; };
    // Sorting is skipped when the codes already come in order, which the ORDER BY usually ensures.
    if (!std::is_sorted(detalles.begin(), detalles.end(), porCodigo))
        std::stable_sort(detalles.begin(), detalles.end(), porCodigo);
    {
        const QStringList& cols = columnasREG_03();
        const Condition condD = condicionDeclaracion(key, QStringLiteral("Domicilio"));
        Cursor c = db.cursor(QStringLiteral("SELECT %2 FROM Domicilio WHERE %1 AND Domicilio.Dj_Secuencia = 0 "
                                            "ORDER BY Domicilio.Com_Codigo, Domicilio.Djd_TipoDomicilio")
                                 .arg(condD.sql, seleccion(cols, QString(), QStringLiteral("Domicilio"))),
                             condD.params);
        Tuberia escritura(int(cols.size()), [&](const ValorCrudo* v) {
            const Detalle buscado{v[0].comoEntero(), 0, 0};
            // upper_bound then one step back finds the last entry with the code. With codes [3, 5,
            // 5, 8] and a search for 5, upper_bound lands on 8 and the step back lands on the
            // second 5.
            auto d = std::upper_bound(detalles.begin(), detalles.end(), buscado, porCodigo);
            if (d == detalles.begin() || (--d)->codigo != buscado.codigo)
                return; // no detail record, or one whose document type has no address records
            registro.clear();
            // The address record reuses the document text exactly as its detail record wrote it.
            REG_03(registro, v, QByteArrayView(documentos.data() + d->desde, d->largo));
            if (!registroAdmitido(registro, kAnchoREG_03))
                throw errorRegistro(QStringLiteral("03"), v[0].comoEntero(),
                                    campoInvalidoREG_03(v, QString::fromUtf8(documentos.data() + d->desde, d->largo)));
            doc.elementoSimple(datos, QByteArrayView(registro.data(), qsizetype(registro.size())));
            contador.anotar(3);
        });
        while (c.next() && escritura.agrego(c))
            avance.hasta(kPorPasada * (ultimoCodigo + 1 + int(c.integer(0))));
        escritura.termino();
    }
    // One 90 record per type 1 to 3, each carrying the count collected while writing.
    for (int tipo = 1; tipo <= 3; ++tipo)
        doc.elemento(QStringLiteral("DATOS"), REG_90(tipo, contador.cantidad(tipo)));
    res.registros02 = contador.cantidad(2);
    res.registros03 = contador.cantidad(3);
}

// Writes the control document: the same header and DATOS-WEB values as the main document, built
// here from the loaded data instead of by query, plus TAMANIO, the main document's size.
void escriboControl(XmlWriter& doc, const Database& db, const AgentContext& agente, const DeclarationKey& key, const DatosPresentacion& d,
                    const QDate& vencimiento, qint64 tamanio)
{
    const GeneradorXML gen(db);
    const bool corralon = key.actividad == u"C";
    escriboEncabezado(doc, gen);
    doc.inicio(QStringLiteral("DATOS-WEB"));
    doc.elemento(QStringLiteral("N-CUIT"), agente.cuit);
    doc.elemento(QStringLiteral("C-RAZON-SOCIAL"), agente.razonSocial.left(50));
    doc.elemento(QStringLiteral("ANIO"), QString::number(d.anio));
    doc.elemento(QStringLiteral("PERIODO"), formatearCampo(d.periodo, QStringLiteral("NUMERO"), 2, 0));
    doc.elemento(QStringLiteral("N-RECTIF"), formatearCampo(d.rectif, QStringLiteral("NUMERO"), 2, 0));
    doc.elemento(QStringLiteral("C-FORMUL"), QStringLiteral("201B"));
    doc.elemento(QStringLiteral("C-CONCEP"), QStringLiteral("001"));
    doc.elemento(QStringLiteral("C-TIPO-MULTA"), QStringLiteral("0"));
    doc.elemento(QStringLiteral("C-DESCRIP-MULTA"));
    doc.elemento(QStringLiteral("I-A-PAGAR"), formatearCampo(0, QStringLiteral("NUMERO"), 15, 1));
    doc.elemento(QStringLiteral("TIPO-REGIMEN"), corralon ? QStringLiteral("10") : QStringLiteral("09"));
    doc.elemento(QStringLiteral("C-DESCRIP-REGIMEN"), corralon ? QStringLiteral("CORRALONES") : QStringLiteral("EMPRESAS CONSTRUCTORAS"));
    doc.elemento(QStringLiteral("TIPO-PRESENTACION"), formatearCampo(1, QStringLiteral("NUMERO"), 1, 0));
    doc.elemento(QStringLiteral("C-DESCRIP-PRESENT"), formatearCampo(QStringLiteral("Cuatrimestral"), QStringLiteral("TEXTO"), 30, 0));
    doc.elemento(QStringLiteral("F-VENCIM"), formatFechaCompacta(vencimiento));
    // `tamanio` is the value the main document's cerrar() returned.
    doc.elemento(QStringLiteral("TAMANIO"), QString::number(tamanio));
    doc.fin();
}

} // namespace

QString prefijoPresentacion(const QString& cuit, int anio, int periodo, const QString& tipoTexto, int rectif)
{
    // The period is padded to two digits after the year, so period 3 appears as "03" right after
    // the year's digits.
    const QString comun = QStringLiteral("CUIT ") + soloDigitos(cuit) + QStringLiteral(" - ") + QStringLiteral("PERIODO ") +
                          QString::number(anio) + QString::number(periodo).rightJustified(2, u'0') + QStringLiteral(" - ");
    // Both forms end in a space, which archivosPrevios removes before matching file names. A
    // rectification adds "RECT n-"; for example rectif 2 ends in "RECT 2- ".
    if (rectif == 0)
        return comun + QStringLiteral("TIPODJ ") + tipoTexto + QStringLiteral(" - ") + QStringLiteral(" ");
    return comun + QStringLiteral("TIPODJ") + tipoTexto + QStringLiteral(" - ") + QStringLiteral("RECT ") + QString::number(rectif) +
           QStringLiteral("-") + QStringLiteral(" ");
}

void verificoRazonSocial(const QString& razonSocial)
{
    QChar malo;
    // The name is checked trimmed, so leading and trailing spaces never count as invalid
    // characters; the first offending character is the one reported.
    if (!nombreValido(razonSocial.trimmed(), &malo))
        throw Error::rule(QStringLiteral("El caracter '") + malo +
                          QStringLiteral("' ingresado en la Razón Social del TORSA no es válido."));
}

QString textoTipoDeclaracion(const Database& db, int tipo)
{
    return db.scalar(QStringLiteral("select descrip from TipoDDJJ where IdTipoDJ = ?"), {tipo}).toString();
}

DatosPresentacion cargoPresentacion(const Database& db, const DeclarationKey& key)
{
    const Condition cond = condicionDeclaracion(key);
    // If more than one row matches, only the first is read.
    const Rows r = db.query(QStringLiteral("select * from DDJJ where ") + cond.sql, cond.params);
    if (r.empty())
        throw Error(err::Rule, kDeclaracionInexistente);
    const Row& row = r.front();
    DatosPresentacion d;
    d.anio = int(row.integer(u"Dj_Anio"));
    d.periodo = int(row.integer(u"Dj_Periodo"));
    d.tipo = int(row.integer(u"Dj_TipoDJ"));
    d.rectif = int(row.integer(u"Dj_NroRectif"));
    d.tipoTexto = textoTipoDeclaracion(db, d.tipo);
    // Any text other than exactly "No", including an empty one, counts as generated.
    d.generada = row.text(u"Dj_Generada") != u"No";
    // An undeclared generation date falls back to today for a declaration not yet generated.
    d.fechaGeneracion = d.generada ? fechaDeValor(row.value(u"Dj_FechaGenerada")) : QDate::currentDate();
    d.vencimiento = fechaDeValor(row.value(u"Dj_FechaVencimiento"));
    d.vencimientoSistema = fechaDeValor(db.scalar(QStringLiteral("select v_FechaVencimiento from Vencimientos "
                                                                 "where v_anio = ? and v_periodo = ?"),
                                                  {d.anio, d.periodo}));
    return d;
}

QStringList quitoArchivosPrevios(const QDir& carpeta, const QStringList& previos, const QString& nuevo)
{
    QStringList avisos;
    for (const QString& viejo : previos)
        if (viejo != nuevo && !QFile::remove(carpeta.filePath(viejo)))
            avisos << QStringLiteral("No se pudo eliminar el archivo anterior %1.").arg(viejo);
    return avisos;
}

QStringList archivosPrevios(const QString& carpeta, const QString& prefijo)
{
    QString base = prefijo;
    // The trailing space of the prefix is dropped, so a name where the prefix is followed directly
    // by ".zip" still matches.
    if (base.endsWith(u' '))
        base.chop(1);
    QStringList r;
    // Compared by hand: the prefix may hold characters a wildcard pattern reads
    // as operators.
    for (const QString& f : QDir(carpeta).entryList(QDir::Files))
        if (f.startsWith(base) && f.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive))
            r << f;
    return r;
}

void escriboEncabezado(XmlWriter& doc, const GeneradorXML& gen)
{
    // DDJJ-VELDA is opened here and not closed, so the caller's records go inside it.
    doc.inicio(QStringLiteral("DDJJ-VELDA"));
    doc.atributo(QStringLiteral("TipoXml"), QStringLiteral("XML_"));
    gen.agregarConsulta(doc, QStringLiteral("DATOS-CONTROL"), {}, {}, true);
    doc.elemento(QStringLiteral("NUMERO-COMPROBANTE"));
    doc.elemento(QStringLiteral("FECHA-CARGA"));
    doc.elemento(QStringLiteral("HORA-CARGA"));
    doc.elemento(QStringLiteral("MARCA-TRANSFERIDO"), QStringLiteral("NO"));
    doc.elemento(QStringLiteral("FECHA-TRANSFERIDO"), QStringLiteral("0"));
    doc.fin();
    gen.agregarConsulta(doc, QStringLiteral("DATOS-APLICATIVO"), {}, {}, true);
    doc.elemento(QStringLiteral("APLICATIVO"), kAplicativo);
    doc.elemento(QStringLiteral("VERSION"), QStringLiteral("%1.%2").arg(kVersionMayor).arg(kVersionMenor));
    doc.elemento(QStringLiteral("RELEASE"), QString::number(kRevision));
    doc.fin();
}

// Turns the zip program's exit code into a Spanish reason; a code not listed yields an empty
// string.
QString motivoZip(int codigo, const QString& archivoZip)
{
    // Writing the archive or its temporary file fails first when the disk fills.
    if ((codigo == 10 || codigo == 14 || codigo == 15) && discoLleno(archivoZip, 0))
        return QStringLiteral("el disco de %1 está lleno. Libere espacio y vuelva a intentarlo")
            .arg(QDir::toNativeSeparators(QFileInfo(archivoZip).absolutePath()));
    switch (codigo) {
    case 2:
    case 3:
    case 5:
    case 13:
        return QStringLiteral("el archivo comprimido %1 está incompleto o dañado").arg(QFileInfo(archivoZip).fileName());
    case 4:
    case 8:
        return QStringLiteral("no alcanzó la memoria");
    case 6:
        return QStringLiteral("un archivo es demasiado grande para comprimirlo");
    case 9:
        return QStringLiteral("se interrumpió antes de terminar");
    case 10:
        return QStringLiteral("no pudo usar su archivo temporal");
    case 11:
    case 18:
        return QStringLiteral("no pudo leer un archivo a comprimir");
    case 12:
        return QStringLiteral("no encontró nada que comprimir");
    case 14:
        return QStringLiteral("no pudo escribir el archivo comprimido %1").arg(QFileInfo(archivoZip).fileName());
    case 15:
        return QStringLiteral("no pudo crear el archivo comprimido %1").arg(QFileInfo(archivoZip).fileName());
    case 16:
        return QStringLiteral("no aceptó las opciones con que se lo llamó; revise el programa configurado en velda.ini");
    default:
        return {};
    }
}

// Runs the zip program once per file with -j, which stores the file without its folder path; this
// is why verificoArchivo compares base names.
void comprimo(const QString& programaZip, const QString& archivoZip, const QStringList& archivos, const std::function<void(double)>& avance)
{
    qint64 total = 0;
    // Progress is measured in bytes over all files, so a large file moves the bar proportionally
    // more.
    for (const QString& a : archivos)
        total += QFileInfo(a).size();
    qint64 hecho = 0;
    for (const QString& a : archivos) {
        // The program reads each file once, through: what it has read is how far it got.
        const qint64 tamanio = QFileInfo(a).size();
        std::function<void(qint64)> mientras;
        if (avance && total > 0)
            mientras = [&](qint64 leidos) {
                // For example, with files of 300 and 100 bytes, reading 50 bytes of the second
                // reports (300+50)/400 = 0.875. min keeps a file's share from exceeding its size.
                if (leidos >= 0)
                    avance(double(hecho + std::min(leidos, tamanio)) / double(total));
            };
        ejecutarComando(programaZip, {QStringLiteral("-j"), archivoZip, a}, {}, {}, mientras,
                        [&](int codigo) { return motivoZip(codigo, archivoZip); });
        hecho += tamanio;
        // When total is 0, no progress is reported at all, which avoids dividing by zero.
        if (avance && total > 0)
            avance(double(hecho) / double(total));
    }
    // A zero exit code alone is not taken as success: the archive must exist as a file.
    if (!QFileInfo(archivoZip).isFile())
        throw Error(err::External,
                    QStringLiteral("El programa \"%1\" no generó el archivo %2.").arg(programaZip, QFileInfo(archivoZip).fileName()));
}

// Checks an archive in two steps. First its sorted entry names must equal the sorted base names of
// `archivos`. Then each entry is unpacked and compared byte for byte with its original.
void verificoArchivo(const QString& archivoZip, const QStringList& archivos)
{
    const QString nombre = QFileInfo(archivoZip).fileName();
    const auto danado = [&](const QString& detalle) {
        return Error(err::External, QStringLiteral("El archivo comprimido %1 está dañado: %2").arg(nombre, detalle));
    };
    // What the reader finds wrong is a fault of the archive.
    const auto leyendo = [&](const auto& paso) {
        try {
            return paso();
        } catch (const Error& e) {
            // Only External errors, the reader's own, are rewrapped as a damaged archive; I/O and
            // other kinds propagate unchanged.
            if (e.kind() != err::External)
                throw;
            throw danado(e.message());
        }
    };
    QFile zip(archivoZip);
    if (!zip.open(QIODevice::ReadOnly))
        throw noSeLee(zip);
    const std::vector<EntradaZip> entradas = leyendo([&] { return leoDirectorioZip(zip); });
    QHash<QString, QString> originales;
    for (const QString& a : archivos)
        originales.insert(QFileInfo(a).fileName(), a);
    QStringList hay;
    for (const EntradaZip& e : entradas)
        hay << e.nombre;
    QStringList esperados = originales.keys();
    hay.sort();
    esperados.sort();
    // With no entries the message says "nada" rather than an empty list.
    if (hay != esperados)
        throw danado(
            QStringLiteral("contiene %1 en lugar de %2.")
                .arg(hay.isEmpty() ? QStringLiteral("nada") : hay.join(QStringLiteral(", ")), esperados.join(QStringLiteral(", "))));

    for (const EntradaZip& e : entradas) {
        QFile f(originales.value(e.nombre));
        if (!f.open(QIODevice::ReadOnly))
            throw noSeLee(f);
        // Compared as it is unpacked, piece by piece: a large document never sits in memory twice.
        bool igual = true;
        QByteArray original;
        leyendo([&] {
            desempaquetoEntrada(zip, e, [&](QByteArrayView trozo) {
                // After the first mismatch the rest is ignored, but unpacking still runs to its
                // end, so its size and CRC checks still apply.
                if (!igual)
                    return;
                // Reads as many bytes as the piece holds; a shorter original gives a shorter
                // array, which does not compare equal.
                original = f.read(trozo.size());
                igual = original == trozo;
            });
        });
        if (f.error() != QFileDevice::NoError)
            throw noSeLee(f);
        // atEnd catches an original longer than the unpacked entry, which the piece-by-piece
        // comparison alone would miss.
        if (!igual || !f.atEnd())
            throw danado(QStringLiteral("%1 no coincide con el original.").arg(e.nombre));
    }
}

ResultadoGeneracion generarPresentacion(Database& db, const AgentContext& agente, const revision::Aprobada& aprobada,
                                        const OpcionesGeneracion& op)
{
    // The declaration, the due date, the agent and the destination are all validated before any
    // query or file is written.
    const DeclarationKey& key = aprobada.clave();
    exijoDeclaracionConDetalle(key);
    if (!op.vencimiento.isValid())
        throw Error::rule(presentacion::kFechaInvalida);
    verificoAgenteYDestino(agente, op);

    const DatosPresentacion d = cargoPresentacion(db, key);
    const QString prefijo = prefijoPresentacion(agente.cuit, d.anio, d.periodo, d.tipoTexto, d.rectif);
    // section cuts at the first dot, so a dot inside the type text would cut the file name there.
    const QString base = (prefijo + QStringLiteral(".xml")).section(u'.', 0, 0);
    // Previous archives are listed before anything is written, so the new one cannot appear in the
    // list.
    const QStringList previos = archivosPrevios(op.destino, prefijo);

    // A fresh folder per run: nothing an earlier run left can be packed by
    // mistake, and everything in it goes when this scope ends, whatever happens.
    const auto trabajo = carpetaDeTrabajo(op);
    const QDir w(trabajo->path());

    // Progress follows the record codes, which both passes read in order: the
    // last code is one step down the key's index, where counting the rows would
    // walk all of them.
    const QString t = tablaDetalle(key.actividad);
    const Condition cond = condicionDeclaracion(key, t);
    // With no detail rows, MAX gives NULL, which converts to 0.
    const int ultimoCodigo =
        int(db.scalar(QStringLiteral("SELECT MAX(%1.Com_Codigo) FROM %1 WHERE %2 AND %1.Dj_Secuencia = 0").arg(t, cond.sql), cond.params)
                .toLongLong());
    if (ultimoCodigo > detalle::kMaxRegistros)
        throw Error::rule(QStringLiteral("No se puede generar la presentación. ") +
                          detalle::mensajeLimite(detalle::capacidad(db, key, detalle::tipoPorActividad(key.actividad))));
    // For example, ultimoCodigo 99 gives u = 100 and a total of 100·(40+26+3) = 6,900. The passes
    // cover 0 to 4,000, packing 4,000 to 6,600, and delivery the rest through fin().
    const int u = ultimoCodigo + 1;
    Avance avance(op.progreso, u * (2 * kPorPasada + kPorEmpaque + kPorEntrega));

    ResultadoGeneracion res;
    ContadorRegistros contador;
    contador.reiniciar();

    // The plain-text copy DJVELDA.xml is the main document's own bytes.
    const QString principal = w.filePath(QStringLiteral("DJVELDA.xml"));
    {
        XmlWriter doc(principal);
        escriboPrincipal(doc, db, agente, key, d, op.vencimiento, contador, avance, res, ultimoCodigo);
        // The size returned by cerrar() is written into the control document.
        res.tamanioXml = doc.cerrar();
    }
    const QString control = w.filePath(QStringLiteral("Control.xml"));
    {
        XmlWriter doc(control);
        escriboControl(doc, db, agente, key, d, op.vencimiento, res.tamanioXml);
        doc.cerrar();
    }

    const QString exterior = w.filePath(QStringLiteral("DJObra.zip"));
    // Packing reports inside its own stretch of the bar through tramo, from 2·kPorPasada·u to
    // (2·kPorPasada+kPorEmpaque)·u.
    empaco(op, principal, control, exterior, avance.tramo(2 * kPorPasada * u, (2 * kPorPasada + kPorEmpaque) * u));

    res.archivo = entrego(db, key, op, previos, exterior, base + QStringLiteral(".zip"), op.vencimiento, res.avisos);
    avance.fin();
    return res;
}

void verificoAgenteYDestino(const AgentContext& agente, const OpcionesGeneracion& op)
{
    verificoRazonSocial(agente.razonSocial);
    // An existing path that is not a folder gets its own message before the general check.
    if (!op.destino.isEmpty() && QFileInfo(op.destino).exists() && !QFileInfo(op.destino).isDir())
        throw Error(err::FileNotFound,
                    QStringLiteral("El destino %1 es un archivo, no una carpeta.").arg(QDir::toNativeSeparators(op.destino)));
    // An empty destination also ends here, as a folder that does not exist.
    if (op.destino.isEmpty() || !QDir(op.destino).exists())
        throw Error(err::FileNotFound, QStringLiteral("No existe la carpeta de destino %1.").arg(QDir::toNativeSeparators(op.destino)));
}

std::unique_ptr<WorkFolder> carpetaDeTrabajo(const OpcionesGeneracion& op)
{
    // Without a configured folder, the system's temporary folder is the root.
    const QString raiz = op.carpetaTrabajo.isEmpty() ? QDir::tempPath() : op.carpetaTrabajo;
    auto trabajo = std::make_unique<WorkFolder>(raiz);
    if (!trabajo->isValid())
        throw Error(err::Io, QStringLiteral("No se pudo crear la carpeta de trabajo en %1: %2").arg(raiz, trabajo->errorString()));
    return trabajo;
}

// Packs DJVELDA.xml into DJVELDA.zip next to it, then that inner zip and the control document into
// the outer archive, checking each archive against its sources. Only the inner packing reports
// progress, up to kEmpaquePrincipal, and 1.0 goes out at the end.
void empaco(const OpcionesGeneracion& op, const QString& principal, const QString& control, const QString& exterior,
            const std::function<void(double)>& avance)
{
    const QString interior = QFileInfo(principal).dir().filePath(QStringLiteral("DJVELDA.zip"));
    std::function<void(double)> principalAvanza;
    if (avance)
        principalAvanza = [&](double parte) { avance(parte * kEmpaquePrincipal); };
    comprimo(op.programaZip, interior, {principal}, principalAvanza);
    // The inner archive is only read while the outer one is packed, so its
    // check runs meanwhile; its fault, when it has one, is the one reported.
    auto interiorBien = std::async(std::launch::async, [&] { verificoArchivo(interior, {principal}); });
    try {
        comprimo(op.programaZip, exterior, {control, interior});
    } catch (...) {
        // If the inner check failed, get() throws its error and it replaces the packing error;
        // otherwise the packing error is rethrown.
        interiorBien.get();
        throw;
    }
    interiorBien.get();
    // The outer archive is checked only after the inner check has passed.
    verificoArchivo(exterior, {control, interior});
    if (avance)
        avance(1.0);
}

// Copies the outer archive into the destination under a name built by nombreConDigesto, marks the
// declaration as generated in one transaction, and only then removes the earlier archives when
// overwriting.
QString entrego(Database& db, const DeclarationKey& key, const OpcionesGeneracion& op, const QStringList& previos, const QString& exterior,
                const QString& nombreZip, const QDate& vencimiento, QStringList& avisos)
{
    const QDir destino(op.destino);
    const QString nombre = nombreConDigesto(nombreZip, exterior);
    const QString final = destino.filePath(nombre);
    // Replacing is allowed only when overwriting is on and the name is among the earlier archives
    // found for this declaration.
    const bool reemplaza = op.sobreescribir && previos.contains(nombre);
    if (QFileInfo::exists(final) && !reemplaza)
        throw Error::rule(QStringLiteral("Ya existe un archivo del contribuyente generado hoy en esta carpeta."));
    copioEnSuLugar(exterior, final);

    // The declaration is marked only now that its archive, and all that goes with it, exists.
    try {
        // The hook runs inside the try, so its failure also removes the copied file.
        if (op.antesDeMarcar)
            op.antesDeMarcar();
        const Condition cond = condicionDeclaracion(key);
        Transaction tx(db);
        QString sql = QStringLiteral("UPDATE ddjj SET Dj_Generada = ?, Dj_FechaGenerada = ?, Dj_Hora = ?, Dj_Modificada = Null");
        QVariantList params{QStringLiteral("Si"), QDate::currentDate(), QTime::currentTime()};
        if (vencimiento.isValid()) {
            sql += QStringLiteral(", Dj_FechaVencimiento = ?");
            params << vencimiento;
        }
        params += cond.params;
        // Exactly one row must change; zero or several give a Rule error, and the transaction is
        // never committed.
        if (db.execute(sql + QStringLiteral(" WHERE ") + cond.sql, params) != 1)
            throw Error(err::Rule, kDeclaracionInexistente);
        tx.commit();
    } catch (...) {
        // A file that replaced an earlier one is kept, since removing it would leave no archive at
        // all.
        if (!reemplaza)
            QFile::remove(final);
        throw;
    }

    if (op.sobreescribir)
        avisos += quitoArchivosPrevios(destino, previos, nombre);
    return final;
}

// Copies the archive to its final path in 1 MiB blocks through OutputFile while hashing it with
// MD5. After commit it reads the written file back and requires the same size and hash; otherwise
// it removes the file and throws an Io error.
void copioEnSuLugar(const QString& origenPath, const QString& final)
{
    QFile origen(origenPath);
    if (!origen.open(QIODevice::ReadOnly))
        throw noSeLee(origen);
    QCryptographicHash md5(QCryptographicHash::Md5);
    qint64 tamanio = 0;
    QString escrito;
    {
        OutputFile archivo(final);
        // The path actually written is taken from target() and used for the read-back and any
        // removal.
        escrito = archivo.target();
        for (;;) {
            // 1 << 20 is 1,048,576 bytes per block.
            const QByteArray bloque = origen.read(1 << 20);
            // The error check comes before the empty check, because a failed read also returns an
            // empty array and would otherwise look like the end of the file.
            if (origen.error() != QFileDevice::NoError)
                throw noSeLee(origen);
            if (bloque.isEmpty())
                break;
            md5.addData(bloque);
            tamanio += bloque.size();
            archivo.write(bloque);
        }
        archivo.commit();
    }
    // Read back once in place: what the user uploads is what was packed, or nothing.
    QFile copia(escrito);
    QCryptographicHash md5Copia(QCryptographicHash::Md5);
    const bool igual =
        copia.open(QIODevice::ReadOnly) && md5Copia.addData(&copia) && copia.size() == tamanio && md5Copia.result() == md5.result();
    if (!igual) {
        if (QFileInfo(escrito).isFile())
            QFile::remove(escrito);
        throw Error(err::Io, QStringLiteral("No se pudo escribir el archivo %1: la copia en el disco no coincide con el archivo generado.")
                                 .arg(QDir::toNativeSeparators(final)));
    }
}

} // namespace velda
