#pragma once

#include "profilary_global.h"

#include <QComboBox>

class ProfilaryModel;

//! A chooser for one output profile of a ProfilaryModel.
class PROFILARY_EXPORT ProfilaryBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ProfilaryBox(QWidget *parent = nullptr);

    void setProfileModel(ProfilaryModel *model);
    QModelIndex currentProfileIndex() const;
    void setCurrentProfileIndex(const QModelIndex &index);
};
