/*
 * Table tests for the regional number and date readers and writers. Each test walks a list of
 * inputs through one function, compares the result with the expected value and names the input in
 * any failure. Numbers use a dot for thousands and a comma for decimals. Dates are day/month/year
 * when typed and year-month-day when stored. One test checks the decimal reader against a regular
 * expression over many texts drawn from a fixed pseudo-random sequence, so a failure repeats on
 * every run.
 */
#include "forms/Formats.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace velda {
namespace {

// A dot counts only as a thousands mark before groups of exactly three digits, so "1.5", "12.34"
// and "1234.567" are refused while "1.234.567" is read. A comma ends the integer part and must be
// followed by digits. Outer blanks are trimmed. A plus sign, an inner space and digits of other
// scripts are all refused.
TEST(ParseNumero, Table)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const std::vector<Case> cases = {
        {"1.234,56", 1234.56},
        {"1234,5", 1234.5},
        {"1234", 1234.0},
        {"-1.234", -1234.0},
        {",5", 0.5},
        {" 12 ", 12.0},
        {"0", 0.0},
        {"1.234.567", 1234567.0},
        {"1.5", std::nullopt},
        {"1,2,3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"abc", std::nullopt},
        {"12.34", std::nullopt},
        {"1 234", std::nullopt},
        {"\uFF11\uFF12", std::nullopt},
        {"\u0661\u0662", std::nullopt},
        {"\t-007,50\r\n", -7.5},
        {"12.345,", std::nullopt},
        {".123", std::nullopt},
        {"1234.567", std::nullopt},
        {"1..234", std::nullopt},
        {"- 5", std::nullopt},
        {"+5", std::nullopt},
        {"5\u00A0", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto v = parseNumero(QString::fromUtf8(c.text));
        // ASSERT ends the case before *c.value is read whenever only one side holds a value.
        ASSERT_EQ(v.has_value(), c.value.has_value()) << c.text;
        if (v) {
            EXPECT_DOUBLE_EQ(*v, *c.value) << c.text;
        }
    }
}

// The reader of the regional form against the pattern it was first written as, on texts
// made of the characters that pattern weighs.
TEST(Decimal, DeTextoComoElPatron)
{
    // Group 1 is the sign, group 2 the integer part (dotted groups of three or plain digits) and
    // group 3 the digits after the comma.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-)?(\d{1,3}(?:\.\d{3})+|\d+)?(?:,(\d+))?\s*$)"));
    const QString letras = QStringLiteral("0179.,.- \t\n\u000b\u00a0+a\u0661");
    quint32 semilla = 12345;
    // A linear congruential step that keeps 15 bits; the fixed seed makes every run draw the same
    // 200000 texts.
    auto azar = [&] {
        semilla = semilla * 1103515245u + 12345u;
        return int((semilla >> 16) % 32768u);
    };
    for (int n = 0; n < 200000; ++n) {
        QString t;
        // Lengths run from 0 to 11 characters, so the empty text is among the cases.
        for (int k = azar() % 12; k > 0; --k)
            t += letras[azar() % letras.size()];
        const auto m = re.match(t);
        const auto d = Decimal::deTexto(t);
        // The pattern alone also matches "" and "-", where both number groups are empty; the
        // reader must refuse those.
        const bool toma = m.hasMatch() && !(m.captured(2).isEmpty() && m.captured(3).isEmpty());
        ASSERT_EQ(d.has_value(), toma) << t.toStdString();
        if (!d)
            continue;
        EXPECT_EQ(d->negativo, !m.captured(1).isEmpty()) << t.toStdString();
        // The expected integer digits are the capture with its dots dropped and its leading zeros
        // cut down to one digit; an empty part counts as "0". So "00.123" expects "123" and ",5"
        // expects "0".
        QString entero = m.captured(2).remove(u'.');
        while (entero.size() > 1 && entero.startsWith(u'0'))
            entero.remove(0, 1);
        EXPECT_EQ(d->entero, entero.isEmpty() ? QStringLiteral("0") : entero) << t.toStdString();
        // The fraction keeps its trailing zeros, unlike the integer part's leading ones.
        EXPECT_EQ(d->fraccion, m.captured(3)) << t.toStdString();
    }
}

// 2.675 is expected as 2,68 although the nearest double lies just below 2.675. 999.995 carries
// into a new thousands group. -0.001, which rounds to zero, is written without a minus sign.
TEST(FormatNumero, Table)
{
    struct Case {
        double value;
        int decimals;
        bool grouping;
        const char* text;
    };
    const std::vector<Case> cases = {
        {1234.5, 2, true, "1.234,50"}, {1234.5, 2, false, "1234,50"},     {0.0, 1, true, "0,0"},     {1500.5, 1, true, "1.500,5"},
        {2.675, 2, true, "2,68"},      {-1234.567, 2, true, "-1.234,57"}, {-0.001, 2, true, "0,00"}, {999.995, 2, true, "1.000,00"},
        {12.0, 0, true, "12"},         {1234567.0, 0, true, "1.234.567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatNumero(c.value, c.decimals, c.grouping), QString::fromUtf8(c.text)) << c.value;
}

// Typed dates take one or two digits for day and month and exactly four for the year, slashes
// only, outer blanks trimmed and no time. Only days that exist pass: 29/02 fails in 2006 and
// passes in 2008.
TEST(ParseFecha, Table)
{
    struct Case {
        const char* text;
        QDate date;
    };
    const std::vector<Case> cases = {
        {"01/01/2006", QDate(2006, 1, 1)},
        {"30/04/2006", QDate(2006, 4, 30)},
        {"1/5/2006", QDate(2006, 5, 1)},
        {"29/02/2008", QDate(2008, 2, 29)},
        {"29/02/2006", QDate()},
        {"31/04/2006", QDate()},
        {"2006-01-01", QDate()},
        {"01/01/06", QDate()},
        {"", QDate()},
        {"00/01/2006", QDate()},
        {"01/13/2006", QDate()},
        {"01/01/1900", QDate(1900, 1, 1)},
        {" 1/5/2006\t", QDate(2006, 5, 1)},
        {"15-02-2006", QDate()},
        {"1/5/２００６", QDate()},
        {"1/5/2006 10:00", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseFecha(QString::fromUtf8(c.text)), c.date) << c.text;
    // formatFecha pads day and month to two digits and the year to four; an invalid date gives an
    // empty string.
    EXPECT_EQ(formatFecha(QDate(2006, 5, 2)), QStringLiteral("02/05/2006"));
    EXPECT_EQ(formatFecha(QDate(2006, 12, 31)), QStringLiteral("31/12/2006"));
    EXPECT_EQ(formatFecha(QDate(5, 1, 2)), QStringLiteral("02/01/0005"));
    EXPECT_EQ(formatFecha(QDate()), QString());
}

// The import form also takes '-' as separator, but the same one in both places. It also takes
// short years: "15/02/29" reads 2029, "15/02/30" reads 1930 and "5/2/7" reads 2007. Three- or
// five-digit years and parts longer than two digits are refused.
TEST(ParseFecha, FormaDeImportacion)
{
    const struct {
        const char* texto;
        QDate fecha; // invalid: no date
    } casos[] = {
        {"15/02/2006", QDate(2006, 2, 15)},
        {" 1-2-06 ", QDate(2006, 2, 1)},
        {"15/02/29", QDate(2029, 2, 15)},
        {"15/02/30", QDate(1930, 2, 15)},
        {"5/2/7", QDate(2007, 2, 5)},
        {"01/12/0012", QDate(12, 12, 1)},
        {"15/02-2006", {}},
        {"15/02/206", {}},
        {"15/02/2006/1", {}},
        {"15022006", {}},
        {"31/02/2006", {}},
        {"/02/2006", {}},
        {"15//2006", {}},
        {"15/02/", {}},
        {"115/02/2006", {}},
        {"15/002/2006", {}},
        {"15/02/20060", {}},
        {"1a/02/2006", {}},
        {"", {}},
        {"15.02.2006", {}},
    };
    // The inputs are plain ASCII, so Latin-1 decoding gives the same text as UTF-8.
    for (const auto& c : casos)
        EXPECT_EQ(parseFecha(QString::fromLatin1(c.texto), FormaFecha::Importacion), c.fecha) << c.texto;
}

// A stored date as the engine hands it over: only a real day in exactly that form.
TEST(FechaIso, Table)
{
    // Zero padding is required ("2006-1-05" fails), a letter O where a zero belongs fails, and
    // year 0000 is not a valid QDate.
    const struct {
        const char* texto;
        QDate fecha;
    } cases[] = {
        {"2006-01-05", QDate(2006, 1, 5)}, {"2008-02-29", QDate(2008, 2, 29)},
        {"2006-02-29", QDate()},           {"2006-13-01", QDate()},
        {"0000-01-01", QDate()},           {"2006-1-05", QDate()},
        {"20O6-01-05", QDate()},           {"", QDate()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fechaIso(QString::fromUtf8(c.texto)), c.fecha) << c.texto;
}

// What a date column hands over, from the store, a query or a typed text.
TEST(FechaDeValor, Table)
{
    const struct {
        const char* nombre;
        QVariant valor;
        QDate fecha;
    } cases[] = {
        {"nulo", QVariant(), QDate()},
        {"qdate", QDate(2006, 6, 15), QDate(2006, 6, 15)},
        {"qdatetime", QDateTime(QDate(2006, 6, 15), QTime(23, 59)), QDate(2006, 6, 15)},
        {"almacenada", QStringLiteral("2006-06-15 00:00:00"), QDate(2006, 6, 15)},
        {"almacenada_sin_hora", QStringLiteral("2006-06-15"), QDate(2006, 6, 15)},
        {"almacenada_que_no_existe", QStringLiteral("2006-02-30 00:00:00"), QDate()},
        {"regional", QStringLiteral("15/06/2006"), QDate(2006, 6, 15)},
        {"regional_con_hora", QStringLiteral("15/06/2006 10:30"), QDate(2006, 6, 15)},
        {"texto", QStringLiteral("mañana"), QDate()},
        {"numero", 20060615, QDate()},
    };
    // A QDateTime gives its date even at 23:59, and the number 20060615 is not read as a compact
    // date.
    for (const auto& c : cases)
        EXPECT_EQ(fechaDeValor(c.valor), c.fecha) << c.nombre;
}

// The stored form is read only when it is exactly that form; the typed form
// may carry a time, which the date leaves out.
TEST(FechasConHora, Table)
{
    // The stored form takes a time only with seconds, so "13:45" is refused. The typed form takes
    // a time with or without seconds, but refuses any other word after the date.
    const struct {
        const char* texto;
        QDateTime almacenada;
        QDate tipeada;
    } cases[] = {
        {"2006-05-02", QDateTime(QDate(2006, 5, 2), QTime(0, 0)), {}},
        {"2006-05-02 13:45:10", QDateTime(QDate(2006, 5, 2), QTime(13, 45, 10)), {}},
        {"2006-05-02 13:45", {}, {}},
        {"2006-02-30", {}, {}},
        {"02/05/2006", {}, QDate(2006, 5, 2)},
        {" 2/5/2006 13:45 ", {}, QDate(2006, 5, 2)},
        {"02/05/2006 13:45:10", {}, QDate(2006, 5, 2)},
        {"31/02/2006", {}, {}},
        {"02/05/2006 tarde", {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fechaHoraAlmacenada(QString::fromUtf8(c.texto)), c.almacenada) << c.texto;
        EXPECT_EQ(fechaDeTextoConHora(QString::fromUtf8(c.texto)), c.tipeada) << c.texto;
    }
    // A midnight time is left out of the written form; any other time is written with seconds and
    // zero padding.
    EXPECT_EQ(formatFechaHora(QDateTime(QDate(2006, 5, 2), QTime(0, 0))), QStringLiteral("02/05/2006"));
    EXPECT_EQ(formatFechaHora(QDateTime(QDate(2006, 5, 2), QTime(9, 5, 7))), QStringLiteral("02/05/2006 09:05:07"));
    EXPECT_EQ(formatFechaCompacta(QDate(2006, 5, 2)), QStringLiteral("20060502"));
    EXPECT_EQ(formatFechaCompacta(QDate()), QString());
}

// numeroInicial reads the number at the start and ignores the rest. Leading blanks and tabs are
// skipped, either sign is taken, and blanks between digits are skipped ("1 234" is 1234). A comma
// or a second point ends the number, and text without digits reads as 0.
TEST(NumeroInicial, Table)
{
    const struct {
        const char* t;
        double v;
    } cases[] = {{"0012", 12},
                 {"35abc", 35},
                 {"", 0},
                 {"  7", 7},
                 {"\t7", 7},
                 {"abc", 0},
                 {"1.5", 1.5},
                 {"1.2.3", 1.2},
                 {"-3", -3},
                 {"+4", 4},
                 {"1 234", 1234},
                 {"12,5", 12},
                 {"-", 0},
                 {"  -12.5x", -12.5},
                 {"9999999999", 9999999999.0},
                 {"0.001", 0.001},
                 {".5", 0.5},
                 {"5.", 5},
                 {".", 0},
                 {"12345678901234567890", 12345678901234567890.0},
                 {"999999999999999", 999999999999999.0},
                 {"9007199254740993", 9007199254740993.0},
                 {"0000000000000000001", 1}};
    // Each expected value is a double literal of the same digits, so cases past 2^53, such as
    // 9007199254740993, compare against the double nearest that text.
    for (const auto& c : cases)
        EXPECT_EQ(numeroInicial(QString::fromUtf8(c.t)), c.v) << c.t;
    // A sign before zero stays, as the general reading keeps it; a lone sign reads as plain 0.
    EXPECT_TRUE(std::signbit(numeroInicial(QStringLiteral("-0"))));
    EXPECT_FALSE(std::signbit(numeroInicial(QStringLiteral("-"))));
}

} // namespace
} // namespace velda
