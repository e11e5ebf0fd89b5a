#include "Columnas.h"

#include "Domicilios.h"

#include "forms/Formats.h"
#include "forms/Validacion.h"
#include "store/Error.h"

#include <QVarLengthArray>

#include <sqlite3.h>

namespace velda::detalle {

namespace {

using G = Guardado;
using A = EnArchivo;

const Columna kVenta[] = {{u"Com_ApellidoNombre", A::Texto, G::Texto}, {u"Com_TipoDocume", A::Numero, G::NumeroONulo},
                          {u"Com_CUIT", A::Documento, G::Cuit},        {u"Com_FechaEmision", A::Fecha, G::Igual},
                          {u"Com_NroSucursal", A::Numero, G::Igual},   {u"Com_NroEmision", A::Texto, G::NroEmision},
                          {u"Com_NroRemito", A::Texto, G::TextoONulo}, {u"Com_Importe", A::Importe, G::Importe}};
const Columna kObra[] = {{u"Com_ApellidoNombre", A::Texto, G::Texto}, {u"Com_TipoDocume", A::Numero, G::NumeroONulo},
                         {u"Com_CUIT", A::Documento, G::Cuit},        {u"Com_FechaInicio", A::Fecha, G::Igual},
                         {u"Com_FechaFin", A::Fecha, G::Igual},       {u"Com_PorcEjecucion", A::Numero, G::Igual},
                         {u"Com_SupCub", A::Numero, G::Igual},        {u"Com_SupSemiCub", A::Numero, G::Igual},
                         {u"Com_RegimenPH", A::Numero, G::Igual},     {u"Com_ExpedienteMun", A::Texto, G::TextoONulo}};
const Columna kDomicilio[] = {
    {u"t_Calle", A::Texto, G::TextoONulo},   {u"n_Numero", A::Numero, G::NumeroONulo}, {u"b_Sin_Numero", A::Numero, G::SinNumero},
    {u"n_Ruta", A::Numero, G::NumeroONulo},  {u"t_Km", A::Texto, G::TextoONulo},       {u"t_Torre", A::Texto, G::TextoONulo},
    {u"t_Piso", A::Texto, G::TextoONulo},    {u"t_Depto", A::Texto, G::TextoONulo},    {u"t_Manzana", A::Texto, G::TextoONulo},
    {u"n_Localidad", A::Texto, G::Texto},    {u"n_Provincia", A::Numero, G::Igual},    {u"n_CPostal", A::Numero, G::Igual},
    {u"n_TelPref", A::Texto, G::VacioONulo}, {u"n_TelNro", A::Numero, G::VacioONulo},  {u"n_FaxPref", A::Texto, G::VacioONulo},
    {u"n_FaxNro", A::Numero, G::VacioONulo}, {u"t_Email", A::Texto, G::TextoONulo},    {u"t_Observacion", A::Texto, G::TextoONulo},
    {u"n_NroPdo", A::Partida, G::Partida},   {u"n_Partido", A::Partido, G::Partido}};

} // namespace

std::span<const Columna> columnasRegistro(Tipo tipo)
{
    if (tipo == Tipo::Corralones)
        return kVenta;
    return kObra;
}

std::span<const Columna> columnasDomicilio()
{
    return kDomicilio;
}

QStringList columnasGuardadas(std::span<const Columna> columnas)
{
    QStringList r;
    for (const Columna& c : columnas) {
        if (c.guardado == Guardado::Partida)
            for (const char16_t* parte : kPartesPartida)
                r << QString::fromUtf16(parte);
        else
            r << QString::fromUtf16(c.nombre);
    }
    return r;
}

namespace {
// Fixed-width texts are padded with blanks, and the padding is not part of the value:
// the blanks a text of code page 1252 can carry are trimmed (velda_recorte: blanks,
// tabs, line breaks and U+00A0).
QString texto(const QString& c)
{
    return QStringLiteral("ifnull(velda_recorte(%1),'')").arg(c);
}
QString textoONulo(const QString& c)
{
    return QStringLiteral("NULLIF(velda_recorte(%1),'')").arg(c);
}
} // namespace

std::vector<std::pair<QString, QString>> valoresImportados(std::span<const Columna> columnas, const QString& marcasCuit)
{
    std::vector<std::pair<QString, QString>> r;
    for (const Columna& x : columnas) {
        const QString c = QString::fromUtf16(x.nombre);
        switch (x.guardado) {
        case Guardado::Igual:
            r.push_back({c, c});
            break;
        case Guardado::Texto:
            r.push_back({c, texto(c)});
            break;
        case Guardado::TextoONulo:
            // A blank is Null: a blank file number never collides with another.
            r.push_back({c, textoONulo(c)});
            break;
        case Guardado::NumeroONulo:
            r.push_back({c, QStringLiteral("CASE WHEN CAST(%1 AS REAL)=0 THEN NULL ELSE %1 END").arg(c)});
            break;
        case Guardado::VacioONulo:
            r.push_back({c, QStringLiteral("CASE WHEN typeof(%1)<>'text' THEN %1 WHEN %1='' THEN NULL ELSE velda_recorte(%1) END").arg(c)});
            break;
        case Guardado::Cuit:
            // A CUIT as the screen stores it, with its dashes, so the per-buyer lookups find it.
            r.push_back(
                {c, QStringLiteral("CASE WHEN Com_TipoDocume IN (%1) THEN velda_cuit(%2) ELSE %2 END").arg(marcasCuit, textoONulo(c))});
            break;
        case Guardado::NroEmision:
            // As the screen stores it: plain decimal text, so the duplicate checks find it.
            r.push_back({c, QStringLiteral("CAST(CAST(velda_valor(%1) AS INTEGER) AS TEXT)").arg(texto(c))});
            break;
        case Guardado::Importe:
            // The file gives tenths.
            r.push_back({c, QStringLiteral("ifnull(CAST(%1 AS REAL),0)/10.0").arg(c)});
            break;
        case Guardado::SinNumero:
            r.push_back({c, QStringLiteral("ifnull(CAST(%1 AS REAL),0)<>0").arg(c)});
            break;
        case Guardado::Partida:
            // Partido, partida and check digit as the address editor stores them; all zeros when not informed.
            for (int parte = 1; parte <= 3; ++parte)
                r.push_back({QString::fromUtf16(kPartesPartida[parte - 1]),
                             QStringLiteral("velda_partida(%1,%2)").arg(QString::fromUtf16(kPartidaStaging)).arg(parte)});
            break;
        case Guardado::Partido:
            r.push_back({c, QStringLiteral("velda_partido(%1)").arg(c)});
            break;
        }
    }
    return r;
}

namespace {

QString textoSql(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// The rules of the screens the commit's statements call, each written once in its core.
void cuitSql(sqlite3_context* c, int, sqlite3_value** a)
{
    if (sqlite3_value_type(a[0]) == SQLITE_NULL)
        return sqlite3_result_null(c);
    const QByteArray r = formatCuit(textoSql(a[0])).toUtf8();
    sqlite3_result_text(c, r.constData(), int(r.size()), SQLITE_TRANSIENT);
}
// The number a text of the engine starts with, read in place, without a copy: only ASCII
// signs make a number, so a byte of a longer character ends it where the character would.
double numeroDeBytes(const unsigned char* b, int n)
{
    QVarLengthArray<char16_t, 64> u(n);
    for (int i = 0; i < n; ++i)
        u[i] = b[i] < 0x80 ? char16_t(b[i]) : u'\uFFFD';
    return numeroInicial(QStringView(u.data(), n));
}

void valorSql(sqlite3_context* c, int, sqlite3_value** a)
{
    const int tipo = sqlite3_value_type(a[0]);
    if (tipo != SQLITE_TEXT)
        return sqlite3_result_double(c, tipo == SQLITE_NULL ? 0.0 : numeroInicial(textoSql(a[0])));
    sqlite3_result_double(c, numeroDeBytes(static_cast<const unsigned char*>(sqlite3_value_blob(a[0])), sqlite3_value_bytes(a[0])));
}
void partidoSql(sqlite3_context* c, int, sqlite3_value** a)
{
    // Any other code leaves the column as it starts.
    sqlite3_result_int(c, detalle::partidoDeCodigo(sqlite3_value_int64(a[0])).value_or(0));
}

// The bytes of a value without the blanks a text of code page 1252 can carry at either
// end (blanks, tabs, line breaks and U+00A0); false for Null. An empty text may have no bytes at all.
bool recorte(sqlite3_value* v, const unsigned char*& texto, int& largo)
{
    const int tipo = sqlite3_value_type(v);
    if (tipo == SQLITE_NULL)
        return false;
    const unsigned char* b = tipo == SQLITE_TEXT ? static_cast<const unsigned char*>(sqlite3_value_blob(v)) : sqlite3_value_text(v);
    int fin = sqlite3_value_bytes(v);
    int ini = 0;
    const auto blanco = [](unsigned char x) { return x == ' ' || (x >= '\t' && x <= '\r'); };
    for (;;) {
        if (ini < fin && blanco(b[ini]))
            ++ini;
        else if (ini + 1 < fin && b[ini] == 0xC2 && b[ini + 1] == 0xA0) // U+00A0
            ini += 2;
        else
            break;
    }
    for (;;) {
        if (fin > ini && blanco(b[fin - 1]))
            --fin;
        else if (fin - 1 > ini && b[fin - 2] == 0xC2 && b[fin - 1] == 0xA0)
            fin -= 2;
        else
            break;
    }
    texto = b + ini;
    largo = fin - ini;
    return true;
}

// trim(x, ' \t\n\v\f\r\u00a0') of the engine without its costs per row: the set of blanks
// read again, and a copy of every value only to end it with a zero.
void recorteSql(sqlite3_context* c, int, sqlite3_value** a)
{
    const unsigned char* b = nullptr;
    int largo = 0;
    if (!recorte(a[0], b, largo))
        return sqlite3_result_null(c);
    if (largo == 0)
        return sqlite3_result_text(c, "", 0, SQLITE_STATIC);
    sqlite3_result_text(c, reinterpret_cast<const char*>(b), largo, SQLITE_TRANSIENT);
}

// Partido (1), partida (2) and check digit (3) of a staged partida as the address editor
// stores them: substr(t, 1, 3), substr(t, 4, 6) and the number of its last character, t
// being the partida without its blanks; all zeros when t does not start with a number
// other than zero. The text is read and trimmed once a column instead of twice.
void partidaSql(sqlite3_context* c, int, sqlite3_value** a)
{
    const int parte = sqlite3_value_int(a[1]);
    const unsigned char* t = nullptr;
    int largo = 0;
    if (!recorte(a[0], t, largo) || numeroDeBytes(t, largo) == 0) {
        if (parte == 3)
            return sqlite3_result_int(c, 0);
        return sqlite3_result_text(c, parte == 1 ? "000" : "000000", -1, SQLITE_STATIC);
    }
    // Characters, as substr() counts them: a byte that continues one is not a start.
    const auto siguiente = [&](int i) {
        for (++i; i < largo && (t[i] & 0xC0) == 0x80;)
            ++i;
        return i;
    };
    if (parte == 3) {
        int ultimo = largo - 1;
        while (ultimo > 0 && (t[ultimo] & 0xC0) == 0x80)
            --ultimo;
        return sqlite3_result_int64(c, qint64(numeroDeBytes(t + ultimo, largo - ultimo)));
    }
    const int saltar = parte == 1 ? 0 : 3, tomar = parte == 1 ? 3 : 6;
    int ini = 0;
    for (int k = 0; k < saltar && ini < largo; ++k)
        ini = siguiente(ini);
    int fin = ini;
    for (int k = 0; k < tomar && fin < largo; ++k)
        fin = siguiente(fin);
    sqlite3_result_text(c, reinterpret_cast<const char*>(t + ini), fin - ini, SQLITE_TRANSIENT);
}

} // namespace

void registroFuncionesSql(sqlite3* db)
{
    const struct {
        const char* nombre;
        int argumentos;
        void (*f)(sqlite3_context*, int, sqlite3_value**);
    } funciones[] = {{"velda_cuit", 1, cuitSql},
                     {"velda_valor", 1, valorSql},
                     {"velda_partido", 1, partidoSql},
                     {"velda_recorte", 1, recorteSql},
                     {"velda_partida", 2, partidaSql}};
    for (const auto& f : funciones)
        if (sqlite3_create_function_v2(db, f.nombre, f.argumentos, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.f, nullptr, nullptr,
                                       nullptr) != SQLITE_OK)
            throw Error(err::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
}

} // namespace velda::detalle
