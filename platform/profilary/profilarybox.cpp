#include "profilarybox.h"

#include "profilarymodel.h"

ProfilaryBox::ProfilaryBox(QWidget *parent) : QComboBox(parent) {}

void ProfilaryBox::setProfileModel(ProfilaryModel *model)
{
    setModel(model);
}

QModelIndex ProfilaryBox::currentProfileIndex() const
{
    return model() ? model()->index(currentIndex(), 0) : QModelIndex();
}

void ProfilaryBox::setCurrentProfileIndex(const QModelIndex &index)
{
    if (index.isValid() && index.model() == model())
        setCurrentIndex(index.row());
}
