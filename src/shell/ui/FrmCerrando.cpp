#include "FrmCerrando.h"

#include "Icono.h"
#include "forms/General.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace velda {

FrmCerrando::FrmCerrando(std::function<void()> trabajo, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), trabajo_(std::move(trabajo))
{
    setObjectName(QStringLiteral("FrmCerrando"));
    setWindowTitle(QStringLiteral("VELDA"));
    setWindowIcon(iconoAplicacion());
    setModal(true);

    auto* icono = new QLabel(this);
    icono->setPixmap(dibujoIcono(32));
    auto* respaldo = new QLabel(kRespaldo(), this);
    QFont f = respaldo->font();
    f.setBold(true);
    respaldo->setFont(f);
    auto* espere = new QLabel(kEspere(), this);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addWidget(respaldo);
    textos->addWidget(espere);
    // Its own edge, so the banner stands out also where no window frame is drawn.
    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::Panel);
    marco->setFrameShadow(QFrame::Raised);
    marco->setLineWidth(2);
    auto* exterior = new QVBoxLayout(this);
    exterior->setContentsMargins(0, 0, 0, 0);
    exterior->addWidget(marco);
    auto* capa = new QHBoxLayout(marco);
    capa->setContentsMargins(12, 8, 16, 8);
    capa->setSpacing(12);
    capa->addWidget(icono, 0, Qt::AlignVCenter);
    capa->addLayout(textos, 1);
    setFixedSize(sizeHint().expandedTo(QSize(380, 56)));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(centroVentana(screen->availableGeometry(), size(), 2, 2));
}

void FrmCerrando::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (iniciado_)
        return;
    iniciado_ = true;
    espera_.start();
    QTimer::singleShot(0, this, &FrmCerrando::empiezo);
}

void FrmCerrando::empiezo()
{
    // The desktop shows a window a moment after it is asked to; painted before,
    // the banner would stay an empty frame all through the compaction. A second
    // at most, so a desktop that never shows it cannot keep the program open.
    if (windowHandle() && !windowHandle()->isExposed() && espera_.elapsed() < 1000) {
        QTimer::singleShot(20, this, &FrmCerrando::empiezo);
        return;
    }
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (trabajo_)
        trabajo_();
    hide();
    done(QDialog::Accepted);
}

} // namespace velda
