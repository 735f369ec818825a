#include "models/common/modelimages.h"

// Outside any namespace: the macro declares the resource's init function.
static void RegisterModelImages()
{
    Q_INIT_RESOURCE(modelimages);
}

void InitModelImages()
{
    // The models live in a static library: nothing would pull the resource's
    // object file in unless something calls its init function.
    static const bool registered = (RegisterModelImages(), true);
    (void)registered;
}

QPixmap ModelImage(const QString& name)
{
    return QPixmap(QStringLiteral(":/media/images/%1.png").arg(name));
}
