#include "store/OrdenAlfabetico.h"
#include "store/Database.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace velda;

namespace {

// The names as an agent expects them listed, each before the next.
const QStringList kEnOrden = {
    QStringLiteral("1ERO DE MAYO SRL"), // digits before letters
    QStringLiteral("ALVAREZ ANA"),
    QStringLiteral("ÁLVAREZ ANA"), // the same letters: the accent after none
    QStringLiteral("ALVAREZ ANALIA"),
    QStringLiteral("ÁLVAREZ BEATRIZ"), // the letters decide before the accent
    QStringLiteral("BAEZ"),
    QStringLiteral("D'ANGELO ROBERTO"),
    QStringLiteral("NUNO"),
    QStringLiteral("NUÑEZ"), // Ñ after every N
    QStringLiteral("NÚÑEZ"),
    QStringLiteral("ÑANCO"),
    QStringLiteral("OBRAS SA"),
    QStringLiteral("ÓRDENES"),
    QStringLiteral("PEREZ JUAN"),
    QStringLiteral("PÉREZ JUAN"),
    QStringLiteral("PEREZA"), // a blank before any letter
    QStringLiteral("ZAPATA"),
    QStringLiteral("Ωmega"), // other scripts after the Latin letters
};

TEST(OrdenAlfabetico, NombresEnOrdenEspanol)
{
    for (qsizetype i = 0; i + 1 < kEnOrden.size(); ++i) {
        EXPECT_LT(orden::comparo(kEnOrden[i], kEnOrden[i + 1]), 0) << kEnOrden[i].toStdString() << " / " << kEnOrden[i + 1].toStdString();
        EXPECT_GT(orden::comparo(kEnOrden[i + 1], kEnOrden[i]), 0) << kEnOrden[i].toStdString();
        EXPECT_LT(orden::comparoUtf8(kEnOrden[i].toStdString(), kEnOrden[i + 1].toStdString()), 0) << kEnOrden[i].toStdString();
    }
    for (const QString& s : kEnOrden)
        EXPECT_EQ(orden::comparo(s, s), 0);
    // Case alone makes no difference.
    EXPECT_EQ(orden::comparo(QStringLiteral("acosta"), QStringLiteral("ACOSTA")), 0);
    EXPECT_EQ(orden::comparo(QStringLiteral("Álvarez"), QStringLiteral("ÁLVAREZ")), 0);
    EXPECT_LT(orden::comparo(QStringLiteral("alvarez"), QStringLiteral("ÁLVAREZ")), 0);
    QStringList mezclados = kEnOrden;
    std::reverse(mezclados.begin(), mezclados.end());
    std::sort(mezclados.begin(), mezclados.end(), orden::menor);
    EXPECT_EQ(mezclados, kEnOrden);
}

// Bytes that are no UTF-8 still compare, each consistently, and never read past the end.
TEST(OrdenAlfabetico, BytesQueNoSonUtf8)
{
    const std::string roto = "PEREZ\xC3";
    const std::string cortado = "PEREZ\xE2\x82";
    EXPECT_GT(orden::comparoUtf8(roto, "PEREZ"), 0);
    EXPECT_EQ(orden::comparoUtf8(roto, roto), 0);
    EXPECT_NE(orden::comparoUtf8(roto, cortado), 0);
    EXPECT_EQ(-orden::comparoUtf8(roto, cortado), orden::comparoUtf8(cortado, roto));
}

TEST(OrdenAlfabetico, ConsultasOrdenadasPorElMotor)
{
    QTemporaryDir dir;
    Database db;
    db.open(dir.filePath(QStringLiteral("x.db")), OpenOptions{false, false, true, {}});
    db.execute(QStringLiteral("CREATE TABLE t (nombre TEXT)"));
    for (qsizetype i = kEnOrden.size() - 1; i >= 0; --i)
        db.execute(QStringLiteral("INSERT INTO t VALUES (?)"), {kEnOrden[i]});
    QStringList leidos;
    for (const Row& r : db.query(QStringLiteral("SELECT nombre FROM t ORDER BY ") + orden::enOrden(QStringLiteral("nombre"))))
        leidos << r.text(u"nombre");
    EXPECT_EQ(leidos, kEnOrden);
}

TEST(OrdenAlfabetico, TextoComoLoComparaUnaBusqueda)
{
    const struct {
        const char* texto;
        const char* plegado;
    } casos[] = {{"pérez  juan ", "PEREZ JUAN"}, {"Núñez", "NUÑEZ"}, {"  güemes", "GUEMES"}, {"20-34567890-1", "20-34567890-1"}, {"", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(orden::plegado(QString::fromUtf8(c.texto)), QString::fromUtf8(c.plegado)) << c.texto;
}

} // namespace
