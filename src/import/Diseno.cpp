/*
 * Loads an import layout (the Importacion rows of one record type) and applies it to a file's
 * lines. cargoDiseno reads the rows in Orden. chequeoPosiciones validates positions typed for a
 * layout. aceptoLinea screens a whole line's length or delimiter count. LectorLineas cuts each
 * line into one value per row, by fixed positions or by delimiter, stores the values for the
 * record checks, and gathers every rule failure as text. numeroRegional reads comma-decimal
 * numbers for all of them. LectorLineas keeps state across lines: the CUITs already seen and the
 * CUIT flag of the last document type.
 */
#include "Diseno.h"

#include "forms/Formats.h"
#include "forms/General.h"
#include "forms/Validacion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velda::importacion {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

bool igual(const QString& a, const char* b)
{
    // Both sides are compared trimmed and without regard to case, against an ASCII literal.
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QString cabezaError(qint64 nroRegistro, const QString& concepto)
{
    // cabezaError(7, "Importe") gives "Error en Registro 7: los datos del campo ''Importe'' ",
    // with the quotes doubled literally.
    return QStringLiteral("Error en Registro ") + QString::number(nroRegistro) + QStringLiteral(": los datos del campo ''") + concepto +
           QStringLiteral("'' ");
}

QString sinBlancosAlFinal(const QString& s)
{
    qsizetype n = s.size();
    // Only trailing spaces are dropped; tabs and leading spaces stay.
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

bool FilaDiseno::tomaValor() const
{
    // A row whose formato is blank or "Null" takes no value, and the reader stores an empty text
    // for it.
    return !formato.trimmed().isEmpty() && !igual(formato, "Null");
}

Diseno cargoDiseno(Database& sistema, int tipoReg)
{
    Diseno d;
    Cursor c = sistema.cursor(QStringLiteral("SELECT Orden, conCepto, Campo, formato, longitud, desde, hasta, ValorMi, ValorMa, "
                                             "Requerido, EsRango, LeyTipo, Obs FROM Importacion WHERE idTipoReg=? ORDER BY Orden"),
                              {tipoReg});
    while (c.next()) {
        FilaDiseno f;
        f.orden = c.value(0).toInt();
        f.concepto = c.value(1).toString();
        f.campo = c.value(2).toString();
        f.formato = c.value(3).toString();
        // A NULL length leaves longitud unset, which leo reads as 0.
        if (!c.value(4).isNull())
            f.longitud = c.value(4).toInt();
        f.desde = c.value(5).toInt();
        f.hasta = c.value(6).toInt();
        f.valorMi = c.value(7).toString();
        f.valorMa = c.value(8).toString();
        f.requerido = flagValue(c.value(9));
        f.esRango = flagValue(c.value(10));
        f.leyTipo = c.value(11).toString();
        f.obs = c.value(12).toString();
        d.push_back(f);
    }
    return d;
}

const QList<QChar>& delimitadores()
{
    static const QList<QChar> l = {u';', u',', u'\'', u'!'};
    return l;
}

QString textoDelimitador(QChar c)
{
    // An apostrophe comes back doubled; every other delimiter comes back as its single character.
    return c == u'\'' ? QStringLiteral("''") : QString(c);
}

int largoDeDiseno(const Diseno& d)
{
    // This is the last row's hasta, with rows in Orden; an empty layout gives 0.
    return d.empty() ? 0 : d.back().hasta;
}

bool esBlanco(const QString& s)
{
    return QStringView(s).trimmed().isEmpty();
}

namespace {
// Digits gathered as a whole number and a count of decimals; exact up to 15 digits.
struct Acumulador {
    double entero = 0;
    int decimales = 0;
    void digito(char16_t c, bool decimal)
    {
        // Digits pile up as one whole number, and decimals are applied with a single division at
        // the end: "12,34" holds 1234 with 2 decimals and yields 12.34.
        entero = entero * 10 + (c - u'0');
        if (decimal)
            ++decimales;
    }
    double valor(bool negativo) const
    {
        static const double p10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        // Powers of ten up to 1e22 are exact in a double, so the table covers those; more decimals
        // fall back to pow.
        double v = decimales <= 22 ? entero / p10[decimales] : entero / std::pow(10.0, decimales);
        return negativo ? -v : v;
    }
};
} // namespace

// Surrounding whitespace and one sign are allowed. Dots before the comma are ignored, one comma
// marks the decimals, and anything else (a dot after the comma, a second comma, a letter) gives
// nullopt. Examples: "1.234,5" gives 1234.5, "1,2,3" gives nullopt, and "." gives nullopt because
// it has no digits.
std::optional<double> numeroRegional(QStringView s)
{
    const QChar* p = s.data();
    qsizetype i = 0, n = s.size();
    while (i < n && p[i].isSpace())
        ++i;
    while (n > i && p[n - 1].isSpace())
        --n;
    bool negativo = false;
    if (i < n && (p[i] == u'-' || p[i] == u'+'))
        negativo = p[i++] == u'-';
    bool digitos = false, coma = false;
    Acumulador a;
    for (; i < n; ++i) {
        const char16_t ch = p[i].unicode();
        if (esDigito(ch)) {
            a.digito(ch, coma);
            digitos = true;
        } else if (ch == u'.' && !coma) {
            continue; // thousands separator, wherever it stands
        } else if (ch == u',' && !coma) {
            coma = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digitos)
        return std::nullopt;
    const double v = a.valor(negativo);
    // Enough digits overflow to infinity, which is refused rather than returned.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// A text with any comma comes back as it is; otherwise its first dot becomes a comma. "12.5"
// becomes "12,5", so numeroRegional reads it as a decimal instead of as 125.
QString primerPunto(const QString& s)
{
    // One pass: a field is a few characters, shorter than a search's setting up.
    qsizetype punto = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == u',')
            return s;
        if (s[i] == u'.' && punto < 0)
            punto = i;
    }
    if (punto < 0)
        return s;
    QString r = s;
    r[punto] = u',';
    return r;
}

bool cuitValido(const QString& s)
{
    // The written form's dashes drop out; the rest is the screens' rule.
    return validarCuit(soloDigitos(s));
}

// Rows with a numeric length are data rows; the others may not have a positive desde or hasta. The
// first pass parses positions. The second needs desde >= 1, hasta >= desde and hasta - desde + 1
// equal to the length: desde 5 and hasta 12 need length 8. The third checks overlap with the next
// data row, looking past one non-data row. Thrown errors are reported on the last row with the
// final flag set. On success the last row's hasta becomes the record length.
std::optional<ErrorPosicion> chequeoPosiciones(const std::vector<CeldaPosicion>& filas, int* largoRegistro)
{
    const int n = int(filas.size());
    std::vector<bool> dato(n);
    std::vector<qint64> ini(n, 0), fin(n, 0);
    auto posicion = [](const QString& s, qint64& out) {
        const auto v = numeroRegional(s);
        if (!v)
            return false;
        // Positions outside the signed 16-bit range throw; the catch below reports the exception
        // on the last row.
        if (*v > 32767 || *v < -32768)
            throw Error(err::Generic, QStringLiteral("Desbordamiento: la posición %1 es demasiado grande.").arg(s.trimmed()));
        out = qint64(*v);
        return true;
    };
    try {
        for (int i = 0; i < n; ++i) {
            const CeldaPosicion& f = filas[i];
            dato[i] = numeroRegional(f.largo).has_value();
            if (!dato[i]) {
                if (numeroInicial(f.desde) > 0 || numeroInicial(f.hasta) > 0)
                    return ErrorPosicion{QStringLiteral("[Error: 0] Este Concepto no es posición de datos: ") + f.concepto, i, kColDesde};
                continue;
            }
            if (!posicion(f.desde, ini[i]))
                return ErrorPosicion{QStringLiteral("[Error: 1] Debe Delimitar el campo del Concepto: ") + f.concepto, i, kColDesde};
            if (!posicion(f.hasta, fin[i]))
                return ErrorPosicion{QStringLiteral("[Error: 2] Debe Delimitar el campo del Concepto: ") + f.concepto, i, kColHasta};
        }
        for (int i = 0; i < n; ++i) {
            if (!dato[i])
                continue;
            if (ini[i] <= 0 || fin[i] < ini[i])
                return ErrorPosicion{QStringLiteral("[Error: 3] Debe Delimitar correctamente el campo del Concepto: ") + filas[i].concepto,
                                     i, kColDesde};
            if (double(fin[i] - ini[i] + 1) != numeroInicial(filas[i].largo))
                return ErrorPosicion{QStringLiteral("[Error: 4] No Coincide la Longitud del Concepto: ") + filas[i].concepto, i, kColHasta};
        }
        for (int i = 0; i + 1 < n; ++i) {
            if (!dato[i])
                continue;
            int j = i + 1;
            if (!dato[j])
                j = i + 2;
            if (j >= n)
                continue;
            // Example: A at 1..10 and B at 8..12 give 1 < 8 and 10 >= 8, so B is reported.
            if (ini[i] < ini[j] && fin[i] >= ini[j])
                return ErrorPosicion{QStringLiteral("[Error: 5] Los campos de los Conceptos '") + filas[i].concepto +
                                         QStringLiteral("' y '") + filas[j].concepto + QStringLiteral("' se Superponen."),
                                     j, kColDesde};
        }
        // An empty list throws here too, so fin[n - 1] below is read only when n > 0.
        if (n == 0 || !dato[n - 1])
            throw Error(err::Generic, QStringLiteral("El último concepto no tiene posición de datos."));
    } catch (const Error& e) {
        return ErrorPosicion{e.message(), n > 0 ? n - 1 : 0, kColHasta, true};
    }
    if (largoRegistro)
        *largoRegistro = int(fin[n - 1]);
    return std::nullopt;
}

namespace {
// How many times c stands in s, four characters at a time: every line of a file is counted.
qsizetype cuento(QStringView s, QChar c)
{
    constexpr quint64 kBajos = 0x7fff7fff7fff7fffULL;
    constexpr quint64 kUnos = 0x0001000100010001ULL;
    // Each 64-bit word holds four 16-bit units, and the pattern repeats c in each of them. After
    // the XOR, a unit is zero exactly where c stands.
    const quint64 patron = quint64(c.unicode()) * kUnos;
    const char16_t* p = s.utf16();
    qsizetype i = 0, n = 0;
    for (; i + 4 <= s.size(); i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        const quint64 x = w ^ patron;                                 // zero where c stands
        // Adding 0x7fff to a unit's low 15 bits carries into bit 15 unless they are all zero.
        // ORing with x and the mask then leaves bit 15 clear only for a zero unit, and the
        // negation sets it. Multiplying by kUnos sums the four bits into the top unit.
        const quint64 cero = ~(((x & kBajos) + kBajos) | x | kBajos); // the top bit of each zero one
        n += qsizetype(((cero >> 15) * kUnos) >> 48);
    }
    // The last one to three characters are counted one by one.
    for (; i < s.size(); ++i)
        n += p[i] == c.unicode();
    return n;
}
} // namespace

// A fixed-width line is refused when it was cut off or is longer than the record; shorter lines
// pass. A delimited line must be complete and hold exactly as many delimiters as the layout has
// rows: a 3-row layout needs three, as in "a;b;c;".
std::optional<QString> aceptoLinea(const QString& linea, TipoArchivo tipo, QChar delimitador, int largoRegistro, int filasDiseno,
                                   qint64 nroRegistro, bool completa)
{
    // Built only for the line that is refused: every line comes through here.
    const auto cual = [&] { return QStringLiteral("\nError en Registro ") + QString::number(nroRegistro) + QStringLiteral(": tiene "); };
    const auto largo = [&] {
        // For a cut-off line the real length is not known, so the message says "more than" the
        // maximum.
        return completa ? QString::number(linea.size()) : QStringLiteral("más de ") + formatNumero(double(kLineaMaxima), 0);
    };
    if (tipo == TipoArchivo::AnchoFijo) {
        if (!completa || linea.size() > largoRegistro)
            return QStringLiteral(
                       "La Longitud de Registro de este Archivo No se Corresponde con la indicada,\nVerifique el archivo de entrada!") +
                   cual() + QStringLiteral("%1 caracteres y el registro %2.").arg(largo()).arg(largoRegistro);
        return std::nullopt;
    }
    if (!completa)
        return QStringLiteral("La línea es más larga de lo que admite el diseño,\nVerifique el archivo de entrada!") + cual() + largo() +
               QStringLiteral(" caracteres.");
    const qsizetype delimitadores = cuento(linea, delimitador);
    if (delimitadores != filasDiseno)
        return QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\nVerifique el archivo de entrada!") + cual() +
               QStringLiteral("%1 delimitadores y el diseño pide %2.").arg(delimitadores).arg(filasDiseno);
    return std::nullopt;
}

LectorLineas::LectorLineas(const Diseno& diseno, TipoArchivo tipo, QChar delimitador,
                           std::function<std::optional<bool>(qint64)> controlCUIT)
    : diseno_(diseno), tipo_(tipo), delim_(delimitador), controlCUIT_(std::move(controlCUIT))
{
    // The type, flags, limits and expected-values text are worked out once per row, so leo doesn't
    // re-read the layout on every line.
    for (const FilaDiseno& f : diseno_) {
        Fila x;
        x.tipo = f.tomaValor() ? tipoDe(f.formato) : Tipo::Ninguno;
        x.codDoc = igual(f.campo, "CODDOC");
        x.cuitAgPer = igual(f.campo, "CUITAGPER");
        x.leyCuit = igual(f.leyTipo, "CUIT");
        x.leyMail = igual(f.leyTipo, "MAIL");
        x.minimo = numeroInicial(f.valorMi);
        x.maximo = numeroInicial(f.valorMa);
        // Both texts are joined, and leo looks for the value inside the result: with "S" and "N",
        // the value "S" passes.
        x.esperados = f.valorMi + f.valorMa;
        filas_.push_back(x);
    }
}

LectorLineas::Tipo LectorLineas::tipoDe(const QString& formato)
{
    const QString t = formato.trimmed();
    if (t.isEmpty() || igual(t, "Null"))
        return Tipo::Ninguno;
    if (igual(t, "String"))
        return Tipo::String;
    if (igual(t, "Cuit"))
        return Tipo::Cuit;
    if (igual(t, "Byte"))
        return Tipo::Byte;
    if (igual(t, "Integer"))
        return Tipo::Integer;
    if (igual(t, "Long"))
        return Tipo::Long;
    if (igual(t, "Single") || igual(t, "Double") || igual(t, "Currency"))
        return Tipo::Decimal;
    if (igual(t, "Date"))
        return Tipo::Date;
    if (igual(t, "Boolean"))
        return Tipo::Boolean;
    return Tipo::Otro;
}

QString LectorLineas::tipoNoSoportado(const QString& formato)
{
    // The notice is sent only when aviso is set. The empty reason still fails the field, followed
    // by the value read.
    if (aviso)
        aviso(QStringLiteral("Se Debe Actualizar el Aplicativo para que Acepte ") + QStringLiteral("Tipo de Datos ") + formato.trimmed());
    return {};
}

// Every rule runs on every field and all failures are gathered; a line is not abandoned at its
// first error.
LectorLineas::Resultado LectorLineas::leo(QString texto, qint64 nro)
{
    Resultado r;
    r.linea = std::move(texto);
    const QString& linea = r.linea;
    // A field as mid() cuts it, over the line's own characters: a copy per field
    // would be most of the reading's allocations.
    const auto campo = [&linea](qsizetype desde, qsizetype largo) {
        if (desde > linea.size())
            return QString();
        // fromRawData makes no copy: the values point into r.linea's buffer and are good only
        // while that text lives.
        return QString::fromRawData(linea.constData() + desde, std::min(largo, linea.size() - desde));
    };
    const int filas = int(diseno_.size());
    r.valores.reserve(std::min(filas, kMaxCampos));
    const int ultima = filas - 1;
    qsizetype inicio = 0;
    auto falla = [&](const FilaDiseno& f, const QString& texto) {
        r.errores += cabezaError(nro, f.concepto) + texto;
        r.valido = false;
    };
    for (int p = 0; p < filas && p < kMaxCampos; ++p) {
        const FilaDiseno& f = diseno_[p];
        const Fila& x = filas_[p];
        if (x.tipo == Tipo::Ninguno) {
            // Rows without a value still take a slot, so slot numbers follow the layout's order.
            r.valores << QString();
            continue;
        }
        QString v;
        const int largo = f.longitud.value_or(0);
        if (tipo_ == TipoArchivo::AnchoFijo) {
            // desde is 1-based. A row without a desde or a length stays empty.
            if (f.desde >= 1 && largo > 0)
                v = campo(f.desde - 1, largo);
        } else {
            // By hand: a field is a few characters, shorter than a search's setting up.
            const QChar* c = linea.constData();
            qsizetype fin = inicio;
            while (fin < linea.size() && c[fin] != delim_)
                ++fin;
            v = campo(inicio, fin - inicio);
            // inicio is clamped at the line's end, so fields past the last delimiter read as
            // empty.
            inicio = std::min(fin + 1, linea.size());
        }

        Tipo tipo = x.tipo;
        bool leyCuit = x.leyCuit;
        const std::optional<double> enNumero = numeroRegional(v);
        const bool blancoV = QStringView(v).trimmed().isEmpty();
        // The whole-number document type is looked up through controlCUIT_. A known type stores
        // its CUIT flag in flagCuit_, which lasts for later rows and later lines; an unknown type
        // (nullopt) keeps the previous flag.
        if (x.codDoc) {
            const auto& n = enNumero;
            if (n && *n == std::floor(*n) && std::abs(*n) < 1e15) {
                if (const auto c = controlCUIT_(qint64(*n)))
                    flagCuit_ = *c;
            }
        }
        bool leyMail = x.leyMail;
        if (x.cuitAgPer) {
            leyCuit = flagCuit_;
            leyMail = false;
            // A CUITAGPER row is judged as CUIT text or as a Long, according to that flag.
            tipo = flagCuit_ ? Tipo::String : Tipo::Long;
        }

        const bool numerico = enNumero.has_value();
        // Read only where a rule looks at it: most fields are texts.
        const bool usaNumero = x.tipo != Tipo::String || tipo != Tipo::String || f.esRango;
        // An exact parse is used when cifrasExactas allows it; otherwise the leading number is
        // used.
        const double numero = !usaNumero ? 0 : enNumero && cifrasExactas(v) ? *enNumero : numeroInicial(v);
        // A zero in a non-String row is stored as Int 0, which Entradas recognises. Numeric texts
        // get their dot decimal turned into a comma ("12.50" becomes "12,50"). Anything else is
        // stored as read.
        if (numero == 0 && x.tipo != Tipo::String)
            r.valores << QVariant(0);
        else if (numerico)
            r.valores << primerPunto(v);
        else
            r.valores << v;

        auto leido = [&v] { return QStringLiteral("Valor leído = ") + v; };
        if (f.requerido) {
            if (blancoV)
                falla(f, QStringLiteral("no pueden faltar!") + kCrLf + leido() + kCrLf);
            // Fixed-width required rows other than the last must fill their length exactly; the
            // last row may be shorter.
            if (tipo_ == TipoArchivo::AnchoFijo && p != ultima && v.size() != largo)
                falla(f, QStringLiteral("deben tener una longitud de %1 caracteres.").arg(largo) + kCrLf + leido() +
                             QStringLiteral("; Longitud leída = %1").arg(v.size()) + kCrLf);
            if (p != ultima && v.size() > largo)
                falla(f, QStringLiteral("deben tener como máximo una longitud de %1 caracteres.").arg(largo) + kCrLf + leido() +
                             QStringLiteral("; Longitud leída = %1").arg(v.size()) + kCrLf);
        }
        const int columna = p < qsizetype(largosColumna.size()) ? largosColumna[p] : 0;
        // largosColumna caps lengths per slot, ignoring trailing spaces. dicho skips this message
        // when the rule above already gave the same limit.
        if (columna > 0 && v.size() > columna && sinBlancosAlFinal(v).size() > columna) {
            const bool dicho = f.requerido && p != ultima && v.size() > largo && largo == columna;
            if (!dicho)
                falla(f, QStringLiteral("deben tener como máximo una longitud de %1 caracteres.").arg(columna) + kCrLf + leido() +
                             QStringLiteral("; Longitud leída = %1").arg(v.size()) + kCrLf);
        }
        // Blank fields skip the type and rule checks; a blank required field was already reported
        // above.
        if (blancoV)
            continue;

        // Type of the value as read.
        std::optional<QString> motivo;
        auto entero = [&](double min, double max, const char* texto) {
            // A whole number carries no separator: "1,5" would be rounded and
            // "1.000" read as 1, and an amount in tenths written as pesos with
            // a comma would land ten times too small.
            if (std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c == u'.' || c == u','; }) || !enNumero || numero < min ||
                numero > max)
                motivo = QString::fromUtf8(texto);
        };
        // The effective type is used here, so a CUITAGPER row is judged as text or as a Long.
        switch (tipo) {
        case Tipo::Cuit:
            if (!cuitValido(v))
                motivo = QStringLiteral(" deben ser CUIT ('99-99999999-9')");
            break;
        case Tipo::Byte:
            // "1.000" in a Byte, Integer or Long row fails because of its separator, although it
            // would parse as 1000.
            entero(0, 255, " deben ser Enteros y estar comprendidos entre '0' y '255'");
            break;
        case Tipo::Integer:
            entero(-32768, 32767, " deben ser Enteros y estar comprendidos entre '-32.768' y '32.767'");
            break;
        case Tipo::Long:
            entero(-2147483648.0, 2147483647.0, " deben ser Enteros y estar comprendidos entre '-2.147.483.648' y '2.147.483.647'");
            break;
        case Tipo::Decimal: {
            const QString c = primerPunto(v);
            if (!numeroRegional(c)) {
                motivo = QStringLiteral(" deben ser Numéricos");
            } else {
                const qsizetype coma = c.indexOf(u',');
                QString dec = coma < 0 ? QString() : c.mid(coma + 1).trimmed();
                // Trailing zeros are dropped before counting decimals: "3,1400" passes with "14",
                // while "3,145" fails.
                while (dec.endsWith(u'0'))
                    dec.chop(1);
                if (dec.size() > 2)
                    motivo = QStringLiteral(" debe tener dos decimales");
            }
            break;
        }
        case Tipo::Date:
            if (!parseFecha(v, FormaFecha::Importacion).isValid())
                motivo = QStringLiteral(" deben ser una Fecha Válida con Formatos 'dd/mm/aaaa' o 'dd-mm-aaaa'") + kCrLf;
            break;
        case Tipo::Boolean:
            // The value must be exactly one character from the accepted set.
            if (v.size() != 1 || !QStringLiteral("01YyNnVvFfSs").contains(v[0]))
                motivo = QStringLiteral(" deben ser del Tipo 'S', 's', 'N', 'n', 'V', 'v', 'F', 'f', '0' o '1'") + kCrLf;
            break;
        case Tipo::Otro:
            motivo = tipoNoSoportado(f.formato);
            break;
        default:
            break;
        }
        if (motivo)
            falla(f, *motivo + kCrLf + leido() + kCrLf);

        if (leyCuit) {
            std::optional<QString> m;
            if (!cuitValido(v)) {
                m = QStringLiteral("deben ser de la forma ('99-99999999-9')");
            } else if (!x.cuitAgPer) {
                // Once per file, but for the record's own document number: one buyer, many invoices.
                if (cuits_.contains(v))
                    m = QStringLiteral("ya fué informado anteriormente");
                else
                    cuits_.insert(QString(v.constData(), v.size())); // kept beyond the line
            }
            if (m)
                falla(f, *m + kCrLf + leido() + kCrLf);
        } else if (leyMail) {
            if (!v.contains(u'@'))
                falla(f, QStringLiteral("no parecen ser válidos") + kCrLf + leido() + kCrLf);
        }

        if (f.esRango) {
            // The limits are compared with numero computed above, which is the leading number when
            // the text isn't exact.
            const double x = numero;
            if (!f.valorMi.isEmpty() && filas_[p].minimo > x)
                falla(f, QStringLiteral("son menores al mínimo!") + kCrLf + leido() + kCrLf);
            if (!f.valorMa.isEmpty() && filas_[p].maximo < x)
                falla(f, QStringLiteral("son mayores al máximo!") + kCrLf + leido() + kCrLf);
        } else if (!f.valorMi.isEmpty()) {
            // When the row is not a range but has a minimum text, the value must appear within the
            // joined expected text.
            if (!filas_[p].esperados.contains(v))
                falla(f, QStringLiteral("no corresponden a los esperados (") + f.valorMi + QStringLiteral(" o ") + f.valorMa +
                             QStringLiteral(").") + kCrLf + leido() + kCrLf);
        }
    }
    return r;
}

} // namespace velda::importacion
