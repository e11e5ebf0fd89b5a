// The preview of a long report: how soon its first page shows, what a page deep
// inside it costs once the pages before it were counted, and the count itself,
// beside the bare lower bounds in the same run (the report's query reading its
// first rows, and all of them). Run by bench/preview_bench.sh on a filled host.
#include "printing/Motor.h"
#include "printing/Pedidos.h"
#include "shell/Startup.h"
#include "store/Settings.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

using namespace velda;

namespace {

// nsecsElapsed is in nanoseconds; dividing by 1e9 gives seconds.
double segundos(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

// A4 at 96 dpi: 210 mm / 25.4 * 96 ≈ 793.7 rounds to 794 px, and 297 mm gives 1122.5, rounded to
// 1123 px.
QImage hojaA4()
{
    QImage img(794, 1123, QImage::Format_RGB32);
    // 96 / 0.0254 ≈ 3779.5 dots per meter, truncated to 3779 by int, so the painter sees 96 dpi.
    img.setDotsPerMeterX(int(96 / 0.0254));
    img.setDotsPerMeterY(int(96 / 0.0254));
    img.fill(Qt::white);
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QGuiApplication is constructed so that it takes effect; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 3) {
        QTextStream(stderr) << "Uso: preview_bench CARPETA_APP CUIT\n";
        return 2;
    }
    QTextStream out(stdout);
    try {
        const AppPaths paths(a[1]);
        const Settings settings(paths.appDir);
        Connections c;
        AgentContext agent;
        runStartup(a[2], paths, settings.databasePassword(), c, agent);
        // The key generation_fill.cpp inserts: activity 'C', type 1, rectification 0, 2006, period
        // 1.
        const PedidoImpresion pedido = pedidos::detalleDeclaracion({agent.cuit, QStringLiteral("C"), 1, 0, 2006, 1}, agent.razonSocial);

        QElapsedTimer t;
        t.start();
        {
            // Each cursor lives in its own block, so it is released before the next timing starts.
            Cursor cur =
                c.aplicacion.cursor(QStringLiteral("SELECT * FROM vw_Corralones WHERE Cuit = ? ORDER BY Com_Codigo"), {agent.cuit});
            // Reads at most 30 rows, the lower bound for a first page.
            for (int i = 0; i < 30 && cur.next(); ++i)
                cur.row();
        }
        const double consultaPrimeras = segundos(t);
        t.restart();
        qint64 filas = 0;
        {
            Cursor cur =
                c.aplicacion.cursor(QStringLiteral("SELECT * FROM vw_Corralones WHERE Cuit = ? ORDER BY Com_Codigo"), {agent.cuit});
            // Reads every row; the count is printed as registros.
            while (cur.next()) {
                cur.row();
                ++filas;
            }
        }
        const double consultaTodas = segundos(t);

        impresion::Trabajo trabajo;
        t.restart();
        // A nonzero return from preparo is printed with its code, and the program exits with 1.
        if (const int rc = trabajo.preparo(c.aplicacion, agent.cuit, pedido)) {
            QTextStream(stderr) << "preparo: " << rc << "\n";
            return 1;
        }
        QImage img = hojaA4();
        {
            QPainter p(&img);
            // The painter is destroyed at the block's end, before the timer is read, so finishing
            // the page is included.
            trabajo.dibujoPagina(p, 0);
        }
        const double primera = segundos(t);

        t.restart();
        // Counted after the first page was drawn, and timed apart from it.
        const int total = trabajo.paginas();
        const double conteo = segundos(t);

        // A zero-based page index; it is printed as media + 1.
        const int media = total / 2;
        img = hojaA4();
        t.restart();
        {
            QPainter p(&img);
            trabajo.dibujoPagina(p, media);
        }
        const double hojaMedia = segundos(t);

        // The same page of a report whose pages before it were never laid out.
        impresion::Trabajo otro;
        // A second job on which paginas is never called, so its middle page is drawn without the
        // earlier count.
        otro.preparo(c.aplicacion, agent.cuit, pedido);
        img = hojaA4();
        t.restart();
        {
            QPainter p(&img);
            otro.dibujoPagina(p, media);
        }
        const double hojaMediaSinConteo = segundos(t);

        out << "registros=" << filas << " hojas=" << total << "\n";
        out << QStringLiteral("  primera hoja en la vista previa:        %1 s\n").arg(primera, 0, 'f', 3);
        out << QStringLiteral("  consulta, sus primeras 30 filas:        %1 s\n").arg(consultaPrimeras, 0, 'f', 3);
        out << QStringLiteral("  conteo de todas las hojas:              %1 s\n").arg(conteo, 0, 'f', 3);
        out << QStringLiteral("  consulta, todas sus filas:              %1 s\n").arg(consultaTodas, 0, 'f', 3);
        out << QStringLiteral("  hoja %1, con las anteriores contadas:   %2 s\n").arg(media + 1).arg(hojaMedia, 0, 'f', 3);
        out << QStringLiteral("  hoja %1, sin contar las anteriores:     %2 s\n").arg(media + 1).arg(hojaMediaSinConteo, 0, 'f', 3);
    } catch (const Error& e) {
        QTextStream(stderr) << e.message() << "\n";
        return 1;
    }
    return 0;
}
