// The rows the commit writes, column by column with their stored kinds, for files
// that go through every value rule of the commit.
#include "Fixture.h"

namespace velda::test {
namespace {

using namespace importacion;

// Every column of every row of a table in the declaration, as the engine quotes it.
QStringList filas(Database& db, const QString& tabla)
{
    QStringList cols;
    Cursor info = db.cursor(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(tabla));
    while (info.next())
        cols << QStringLiteral("quote(\"%1\")").arg(info.value(0).toString());
    QStringList out;
    Cursor c = db.cursor(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(cols.join(QStringLiteral(" || '|' || ")), tabla));
    while (c.next())
        out << c.value(0).toString();
    return out;
}

// Taking the array by reference lets N be deduced, so each list of expected rows is passed without
// a separate count.
template <size_t N> QStringList lista(const char* (&filas)[N])
{
    QStringList l;
    for (const char* f : filas)
        l << QString::fromUtf8(f);
    return l;
}

class ConfirmoTest : public ImportTest {};

TEST_F(ConfirmoTest, VentasFilaPorFila)
{
    // A row already stored with Com_Codigo 7 makes the imported rows number on from 8.
    app().execute(
        QStringLiteral("INSERT INTO DatosCorralones (Cuit, Actividad, Dj_TipoDJ, Dj_NroRectif, Dj_Secuencia, Dj_Anio, Dj_Periodo, "
                       "Com_Codigo, Com_ApellidoNombre, Com_NroSucursal, Com_NroEmision) VALUES (?,?,1,0,0,2006,1,7,'PREVIO',9,'9')"),
        {kAgente, QStringLiteral("C")});
    // The expected rows show that codes follow the buyer's name without regard to case: ACOSTA,
    // acosta, BRAVO and zapata get 8 to 11, though the file holds them in the order zapata,
    // ACOSTA, acosta, BRAVO.
    QStringList a = ventaValida(0), b = ventaValida(1), c = ventaValida(2), d = ventaValida(3);
    a[0] = QStringLiteral("zapata  ");
    // Leading zeros are dropped from this field: 00000123 is stored as '123'.
    a[5] = QStringLiteral("00000123");
    a[6] = QStringLiteral("0001-00000023");
    // The row's last column holds this field divided by ten: 999999999 becomes 99999999.9, and d's
    // 10 becomes 1.0.
    a[7] = QStringLiteral("999999999");
    a[16] = QStringLiteral("1A");
    a[27] = QStringLiteral("1");
    b[0] = QStringLiteral("ACOSTA");
    // With this document type the number is stored as given, while the rows with type 1 get the
    // dashed form, such as '20-12345678-6'.
    b[1] = QStringLiteral("5"); // a document that is no CUIT
    b[2] = QStringLiteral("12345678");
    b[5] = QStringLiteral("124");
    b[8] = QString();
    b[9] = QStringLiteral("0");
    b[10] = QStringLiteral("1");
    b[11] = QStringLiteral("2");
    b[12] = QStringLiteral("35");
    b[25] = QStringLiteral("SIN NUMERO");
    // The partida is split into three stored parts: 1230000017 gives '123', '000001' and 7.
    b[26] = QStringLiteral("1230000017");
    b[27] = QStringLiteral("3");
    c[0] = QStringLiteral("acosta");
    c[5] = QStringLiteral("125");
    c[13] = QStringLiteral("A");
    c[14] = QStringLiteral("3");
    c[15] = QStringLiteral("B");
    c[20] = QStringLiteral("011");
    // Phone numbers are stored as reals, such as 45671234.0, while their area codes stay as text.
    c[21] = QStringLiteral("45671234");
    c[22] = QStringLiteral("011");
    c[23] = QStringLiteral("45671235");
    c[24] = QStringLiteral("juan@correo.com.ar");
    // The blanks around this text are trimmed, so it is stored as 'FRENTE'.
    c[25] = QStringLiteral("  FRENTE  ");
    // The trimmed partida 4560000113 gives '456', '000011' and 3.
    c[26] = QStringLiteral("4560000113  "); // blanks after the partida are no part of it
    d[0] = QStringLiteral("BRAVO");
    // A date in day/month/year form is stored as '2006-03-31 00:00:00'.
    d[3] = QStringLiteral("31/03/2006");
    d[4] = QStringLiteral("12");
    d[5] = QStringLiteral("7");
    d[7] = QStringLiteral("10");
    const QString ruta = archivo(QStringLiteral("v.txt"), {delimitada(a), delimitada(b), delimitada(c), delimitada(d)});
    auto imp = importador(1);
    ASSERT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    // The row inserted beforehand has no Domicilio row, so Domicilio ends up holding only the four
    // rows that come from this commit.
    imp->confirmo();
    const char* esperadas[] = {
        "'30712345671'|'C'|1|0|0|2006|1|7|'PREVIO'|0|NULL|NULL|9.0|'9'|NULL|0.0",
        "'30712345671'|'C'|1|0|0|2006|1|8|'ACOSTA'|5|'12345678'|'2006-02-15 00:00:00'|1.0|'124'|NULL|1234.5",
        "'30712345671'|'C'|1|0|0|2006|1|9|'acosta'|1|'20-12345680-8'|'2006-02-15 00:00:00'|1.0|'125'|NULL|1234.5",
        "'30712345671'|'C'|1|0|0|2006|1|10|'BRAVO'|1|'20-12345681-6'|'2006-03-31 00:00:00'|12.0|'7'|NULL|1.0",
        "'30712345671'|'C'|1|0|0|2006|1|11|'zapata'|1|'20-12345678-6'|'2006-02-15 00:00:00'|1.0|'123'|'0001-00000023'|99999999.9",
        "'30712345671'|'C'|1|0|0|2006|1|8|1|NULL|NULL|1|2|'35'|NULL|NULL|NULL|NULL|'PUERTO VALDORA'|999|1900|2|NULL|0.0|NULL|0.0|NULL|'SIN "
        "NUMERO'|'123'|'000001'|7|'2006-05-02 00:00:00'",
        "'30712345671'|'C'|1|0|0|2006|1|9|1|'SAN MARTIN'|123|0|NULL|NULL|'A'|'3'|'B'|NULL|'PUERTO "
        "VALDORA'|555|1900|2|'011'|45671234.0|'011'|45671235.0|'juan@correo.com.ar'|'FRENTE'|'456'|'000011'|3|'2006-05-02 00:00:00'",
        "'30712345671'|'C'|1|0|0|2006|1|10|1|'SAN MARTIN'|123|0|NULL|NULL|NULL|NULL|NULL|NULL|'PUERTO "
        "VALDORA'|555|1900|2|NULL|0.0|NULL|0.0|NULL|NULL|'000'|'000000'|0|'2006-05-02 00:00:00'",
        "'30712345671'|'C'|1|0|0|2006|1|11|1|'SAN MARTIN'|123|0|NULL|NULL|NULL|NULL|NULL|'1A'|'PUERTO "
        "VALDORA'|0|1900|2|NULL|0.0|NULL|0.0|NULL|NULL|'000'|'000000'|0|'2006-05-02 00:00:00'",
    };
    // The sale rows come first and the address rows after them, each table in rowid order.
    EXPECT_EQ(filas(app(), QStringLiteral("DatosCorralones")) + filas(app(), QStringLiteral("Domicilio")), lista(esperadas));
}

TEST_F(ConfirmoTest, ObrasFilaPorFila)
{
    usarActividad(QStringLiteral("E"));
    QStringList a = obraValida(0), b = obraValida(1);
    // The blanks around the name are trimmed, giving 'OBRA NORTE'.
    a[0] = QStringLiteral(" OBRA NORTE ");
    // An empty field is stored as NULL, while b's 'ab0000120034' is kept exactly as written, lower
    // case included.
    a[9] = QString();
    a[8] = QStringLiteral("1");
    a[5] = QStringLiteral("0");
    b[0] = QStringLiteral("OBRA ESTE");
    b[9] = QStringLiteral("ab0000120034");
    b[29] = QStringLiteral("1");
    const QString ruta = archivo(QStringLiteral("o.txt"), {delimitada(a), delimitada(b)});
    auto imp = importador(2);
    ASSERT_EQ(imp->leo(ruta, TipoArchivo::Delimitado, u';'), FinLectura::Verificado) << imp->log().toStdString();
    imp->confirmo();
    const char* esperadas[] = {
        "'30712345671'|'E'|1|0|0|2006|1|1|'OBRA NORTE'|1|'20-12345678-6'|'2006-01-10 00:00:00'|'2006-12-20 00:00:00'|0|120|10|1|NULL",
        "'30712345671'|'E'|1|0|0|2006|1|2|'OBRA ESTE'|1|'20-12345679-4'|'2006-01-10 00:00:00'|'2006-12-20 "
        "00:00:00'|40|120|10|0|'ab0000120034'",
        "'30712345671'|'E'|1|0|0|2006|1|1|2|'SAN MARTIN'|123|0|NULL|NULL|NULL|NULL|NULL|NULL|'PUERTO "
        "VALDORA'|555|1900|2|NULL|0.0|NULL|0.0|NULL|NULL|'123'|'000001'|7|'2006-05-02 00:00:00'",
        "'30712345671'|'E'|1|0|0|2006|1|2|2|'SAN MARTIN'|123|0|NULL|NULL|NULL|NULL|NULL|NULL|'PUERTO "
        "VALDORA'|0|1900|2|NULL|0.0|NULL|0.0|NULL|NULL|'123'|'000001'|7|'2006-05-02 00:00:00'",
    };
    // With no earlier rows the works are numbered 1 and 2, and each one has a matching Domicilio
    // row listed after them.
    EXPECT_EQ(filas(app(), QStringLiteral("DatosEmpConstructoras")) + filas(app(), QStringLiteral("Domicilio")), lista(esperadas));
}

} // namespace
} // namespace velda::test
