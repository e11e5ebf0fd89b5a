/*
 * Tests for Importe, an amount held as a whole count of tenths. They cover reading typed text,
 * reading a stored value, writing text and fixed-width digits, and the round trip through the
 * stored double. textoDeReal is checked at the fifteen significant digits the stored reading works
 * from.
 */
#include "forms/Importe.h"

#include <gtest/gtest.h>

#include <limits>

namespace velda {
namespace {

// One decimal is read, and a trailing zero after it is also accepted ("1234,50" is 12345 tenths),
// but any other second decimal gives MasDeUnDecimal. Fifteen integer digits are still read;
// sixteen give Excesivo.
TEST(Importe, ReadsWhatIsTyped)
{
    using L = Importe::Lectura;
    struct Caso {
        const char* texto;
        L lectura;
        qint64 decimos;
    };
    const Caso casos[] = {
        {"1.234,5", L::Valido, 12345},
        {"1234,5", L::Valido, 12345},
        {"1234", L::Valido, 12340},
        {" 12 ", L::Valido, 120},
        {"1234,50", L::Valido, 12345},
        {"-3,1", L::Valido, -31},
        {"0,0", L::Valido, 0},
        {"1.234,56", L::MasDeUnDecimal, 0},
        {"9.999.999,95", L::MasDeUnDecimal, 0},
        {"0,05", L::MasDeUnDecimal, 0},
        {"999999999999999", L::Valido, 9999999999999990},
        {"1234567890123456", L::Excesivo, 0},
        {"1,2,3", L::NoEsNumero, 0},
        {"12.34", L::NoEsNumero, 0},
        {"x", L::NoEsNumero, 0},
        {"", L::NoEsNumero, 0},
        // Digits of other scripts are not amounts.
        {"\uFF11\uFF12", L::NoEsNumero, 0},
    };
    for (const Caso& c : casos) {
        // i is only checked when the reading is Valido.
        Importe i;
        EXPECT_EQ(Importe::deTexto(QString::fromUtf8(c.texto), i), c.lectura) << c.texto;
        if (c.lectura == L::Valido) {
            EXPECT_EQ(i.decimos(), c.decimos) << c.texto;
        }
    }
}

// A stored value is read at the 15 digits a double keeps, then rounded half
// away from zero once: never through cents first (1.045 is 1,0, not 1,1).
TEST(Importe, ReadsAStoredValueOnce)
{
    struct Caso {
        QVariant guardado;
        qint64 decimos;
        bool exacto;
    };
    // exacto tells whether the value needed no rounding to tenths. 1.045 reads as 1.045 at fifteen
    // digits and rounds to 10 tenths, while 0.1 + 0.2 reads as 0.3 and is exact.
    const Caso casos[] = {
        {1.045, 10, false},
        {2.25, 23, false},
        {0.35, 4, false},
        {1234.56, 12346, false},
        {0.05, 1, false},
        {0.04, 0, false},
        {-2.25, -23, false},
        {99999999.95, 1000000000, false},
        {0.1 + 0.2, 3, true},
        {0.3 - 0.1 - 0.2 + 1234.5, 12345, true},
        {1234.5, 12345, true},
        {QVariant(qlonglong(1500)), 15000, true},
        {QStringLiteral("1234,56"), 12346, false},
        {QStringLiteral("1.234,5"), 12345, true},
    };
    for (const Caso& c : casos) {
        // Starts opposite to the expected flag, so the check fails unless deAlmacenado writes it.
        bool exacto = !c.exacto;
        const auto i = Importe::deAlmacenado(c.guardado, &exacto);
        ASSERT_TRUE(i.has_value()) << c.guardado.toString().toStdString();
        EXPECT_EQ(i->decimos(), c.decimos) << c.guardado.toString().toStdString();
        EXPECT_EQ(exacto, c.exacto) << c.guardado.toString().toStdString();
    }
    // Null, non-numeric text, infinity, NaN and 1e20 give no amount.
    for (const QVariant& v : {QVariant(), QVariant(QStringLiteral("abc")), QVariant(std::numeric_limits<double>::infinity()),
                              QVariant(std::numeric_limits<double>::quiet_NaN()), QVariant(1e20)})
        EXPECT_FALSE(Importe::deAlmacenado(v).has_value()) << v.toString().toStdString();
}

TEST(Importe, StoredValueReadsBackAsItself)
{
    // Going from deDecimos through almacenado and back through deReal must return the same tenths
    // with exacto set.
    for (qint64 d : {qint64(1), qint64(3), qint64(12345), qint64(999999999), qint64(-31)}) {
        bool exacto = false;
        EXPECT_EQ(Importe::deReal(Importe::deDecimos(d).almacenado(), &exacto), Importe::deDecimos(d));
        EXPECT_TRUE(exacto) << d;
    }
}

TEST(Importe, Writes)
{
    struct Caso {
        qint64 decimos;
        int decimales;
        bool miles;
        const char* texto;
    };
    const Caso casos[] = {
        {12345, 1, true, "1.234,5"},
        {12345, 1, false, "1234,5"},
        {12345, 2, true, "1.234,50"},
        {0, 1, true, "0,0"},
        {0, 2, true, "0,00"},
        {-31, 1, true, "-3,1"},
        {15, 0, true, "2"},
        {14, 0, true, "1"},
        {999999999, 1, true, "99.999.999,9"},
        {1000000000, 1, true, "100.000.000,0"},
    };
    // With zero decimals, 15 tenths write as 2 and 14 as 1.
    for (const Caso& c : casos)
        EXPECT_EQ(Importe::deDecimos(c.decimos).texto(c.decimales, c.miles), QString::fromUtf8(c.texto)) << c.decimos;
    // digitos pads to the given integer width plus the tenths digit, 9 characters for 8, and a
    // wider value is not cut.
    EXPECT_EQ(Importe::deDecimos(12345).digitos(8), QStringLiteral("000012345"));
    EXPECT_EQ(Importe::deDecimos(1000000000).digitos(8), QStringLiteral("1000000000"));
}

TEST(TextoDeReal, FifteenSignificantDigits)
{
    const std::pair<double, const char*> casos[] = {
        {0.1 + 0.2, "0.3"},
        {1.045, "1.045"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e20, "100000000000000000000"},
        {-2.5, "-2.5"},
        {1e-5, "0.00001"},
        {123456789.123, "123456789.123"},
        {1.0 / 3, "0.333333333333333"},
    };
    // Negative zero is written as 0, and 1e20 is written in full rather than in exponent form.
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(textoDeReal(valor), texto) << valor;
}

} // namespace
} // namespace velda
