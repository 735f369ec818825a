#include "models/common/modelimages.h"

#include <QHash>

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

QPixmap ResourceImage(const QString& path)
{
    // Loading by name again would ask the file's time of the resource system
    // and the pixmap cache each time; a handful of LED pictures stay here.
    static QHash<QString, QPixmap> loaded;
    const auto it = loaded.constFind(path);
    if (it != loaded.constEnd())
        return *it;
    // A picture not (yet) registered is not kept: it may be there later.
    QPixmap image(path);
    if (!image.isNull())
        loaded.insert(path, image);
    return image;
}

QPixmap ModelImage(const QString& name)
{
    return ResourceImage(QStringLiteral(":/media/images/%1.png").arg(name));
}
