/*
 * Tests the regional-settings checks on both sides. separadoresCorrectos and formatoFechaCorrecto
 * judge raw strings. verificoSeparadores and verificoFormatoFecha read a QLocale and pass each
 * failure's warning to a Reporte callback. verificoConfiguracionRegional combines them behind a
 * Windows-desktop flag. Each table-driven suite names its cases by their name field, so a failure
 * reads like Table/SeparadoresTest.swapped. The warnings are compared whole against the constants
 * here, so any wording change in the checks must be copied into them.
 */
#include "shell/ConfigWin.h"

#include <gtest/gtest.h>

namespace velda {
namespace {

// The two warnings as the user reads them, with their line breaks.
const QString kSeparadores =
    QStringList{QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS "),
                QStringLiteral("Para que el sistema funcione en las condiciones bajo las cuales ha sido creado debe configurar el sistema "
                               "numérico de Windows de la siguiente manera:"),
                QStringLiteral("Separador de decimales : , (coma)"), QStringLiteral("Separador de miles : . (punto)"),
                QStringLiteral("Para ello dirigase al Panel de Control --> Configuración Regional o Internacional")}
        .join(QStringLiteral("\r\n"));
// Joined with CRLF like the separator warning, because RegionalTest compares reported messages
// character for character.
const QString kFormatoFecha =
    QStringList{
        QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS "),
        QStringLiteral("Su sistema Windows está configurado de forma no compatible con los testeos realizados al sistema que intenta "
                       "ejecutar. Esto puede provocar errores inesperados. Como medida preventiva le pedimos por favor cambie dicha "
                       "configuración."),
        QStringLiteral("Ingrese al Panel de Control de Windows --> Configuración Regional o Internacional y cambie la configuración "
                       "como se indica: "),
        QStringLiteral("Formato de fecha: dd/MM/aaaa"), QStringLiteral("Separador: /")}
        .join(QStringLiteral("\r\n"));

// One row: the thousands and decimal separators as strings, and whether that pair must pass.
struct SeparadorCase {
    const char* name;
    QString miles;
    QString decimales;
    bool ok;
};
// gtest prints a failing parameter through PrintTo; without it the struct would be shown as raw
// bytes.
void PrintTo(const SeparadorCase& c, std::ostream* os)
{
    *os << c.name;
}

class SeparadoresTest : public ::testing::TestWithParam<SeparadorCase> {};

TEST_P(SeparadoresTest, OnlyPointThousandsAndCommaDecimalsPass)
{
    EXPECT_EQ(separadoresCorrectos(GetParam().miles, GetParam().decimales), GetParam().ok);
}

// Only the point-for-thousands, comma-for-decimals pair passes. blank_thousands uses the no-break
// space some locales group digits with. The lambda turns each name into the test suffix, so names
// must stay unique and valid identifiers.
INSTANTIATE_TEST_SUITE_P(Table, SeparadoresTest,
                         ::testing::Values(SeparadorCase{"argentine", ".", ",", true}, SeparadorCase{"swapped", ",", ".", false},
                                           SeparadorCase{"both_points", ".", ".", false}, SeparadorCase{"both_commas", ",", ",", false},
                                           SeparadorCase{"blank_thousands", QStringLiteral("\u00a0"), ",", false},
                                           SeparadorCase{"apostrophe_thousands", "'", ".", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FechaCase {
    const char* name;
    QString formato;
    bool ok;
};
void PrintTo(const FechaCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormatoFechaTest : public ::testing::TestWithParam<FechaCase> {};

TEST_P(FormatoFechaTest, DayMonthFourDigitYearWithSlashesPasses)
{
    EXPECT_EQ(formatoFechaCorrecto(GetParam().formato), GetParam().ok);
}

// Day, month and four-digit year, in that order and separated by slashes, is the only shape that
// passes, padded or not.
INSTANTIATE_TEST_SUITE_P(Table, FormatoFechaTest,
                         ::testing::Values(FechaCase{"argentine", "dd/MM/yyyy", true},
                                           // 10 and 12 have two digits, so the short form still gives ten characters.
                                           FechaCase{"unpadded_day_month", "d/M/yyyy", true},
                                           FechaCase{"two_digit_year", "dd/MM/yy", false},
                                           FechaCase{"unpadded_two_digit_year", "d/M/yy", false},
                                           FechaCase{"month_day_order", "MM/dd/yyyy", false}, FechaCase{"year_first", "yyyy/MM/dd", false},
                                           FechaCase{"points", "dd.MM.yyyy", false}, FechaCase{"dashes", "dd-MM-yyyy", false},
                                           FechaCase{"month_name", "dd/MMM/yyyy", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A locale name and the expected result of each of the two checks for it.
struct LocaleCase {
    const char* name;
    const char* locale;
    bool separadores;
    bool fecha;
};
void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegionalTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(RegionalTest, WrongSettingsReportTheirMessageOnly)
{
    QStringList reportados;
    // Appends each report, so the test checks both how many warnings came and in what order.
    const Reporte reporte = [&](const QString& m) { reportados << m; };
    const QLocale locale(QString::fromLatin1(GetParam().locale));
    EXPECT_EQ(verificoSeparadores(locale, reporte), GetParam().separadores);
    EXPECT_EQ(verificoFormatoFecha(locale, reporte), GetParam().fecha);
    // Separator warning first, then date, matching the order of the two calls above; a check that
    // passes must report nothing.
    QStringList esperados;
    if (!GetParam().separadores)
        esperados << kSeparadores;
    if (!GetParam().fecha)
        esperados << kFormatoFecha;
    EXPECT_EQ(reportados, esperados);
}

// The locale data's short date forms: pt_BR dd/MM/yyyy, es_AR d/M/yy, en_US M/d/yy.
INSTANTIATE_TEST_SUITE_P(Table, RegionalTest,
                         ::testing::Values(LocaleCase{"correct", "pt_BR", true, true}, LocaleCase{"two_digit_year", "es_AR", true, false},
                                           LocaleCase{"swapped_and_month_first", "en_US", false, false},
                                           LocaleCase{"swapped_only", "en_GB", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegionalAtStart, WarnsOnAWindowsDesktopOnly)
{
    struct Case {
        bool windows;
        const char* locale;
        bool ok;
        int mensajes;
    };
    // en_US on Windows fails both checks, giving 2 messages; es_AR fails only the date (d/M/yy),
    // giving 1. Off Windows, every locale passes silently.
    const Case cases[] = {{true, "en_US", false, 2},
                          {true, "es_AR", false, 1},
                          {true, "pt_BR", true, 0},
                          {false, "en_US", true, 0},
                          {false, "es_AR", true, 0}};
    for (const Case& c : cases) {
        QStringList reportados;
        // The third argument stands for running on a Windows desktop, so both branches are
        // exercised on any machine.
        const bool ok = verificoConfiguracionRegional(
            QLocale(QString::fromLatin1(c.locale)), [&](const QString& m) { reportados << m; }, c.windows);
        EXPECT_EQ(ok, c.ok) << c.locale << " windows=" << c.windows;
        EXPECT_EQ(reportados.size(), c.mensajes) << c.locale << " windows=" << c.windows;
    }
}

TEST(BarCodeFont, NeededNowhere)
{
    // Expected to succeed with no font installed and no setup at all.
    EXPECT_TRUE(verificoFuenteBarras());
}

} // namespace
} // namespace velda
