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
    QTimer::singleShot(0, this, [this] {
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (trabajo_)
            trabajo_();
        hide();
        done(QDialog::Accepted);
    });
}

} // namespace velda
