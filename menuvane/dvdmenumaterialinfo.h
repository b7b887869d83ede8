#pragma once

#include "menuvane_global.h"

#include <QObject>
#include <QStringList>

//! The catalogue of menu materials under the product resources: templates in category
//! folders, button sets and frame sets. Scanned once; update() rescans.
class MENUVANE_EXPORT CDVDMenuMaterialInfo : public QObject
{
    Q_OBJECT

public:
    static CDVDMenuMaterialInfo *instance();
    ~CDVDMenuMaterialInfo() override;

    QString getTemplateRootDir() const { return templatesDir(); }
    QString getFrameRootDir() const { return framesDir(); }
    QString getButtonRootDir() const { return buttonsDir(); }

    //! The category folders found, plus "Online" when an online folder is set.
    QStringList *getTemplateDirs() { return &m_templateDirs; }
    //! The categories in display order.
    QStringList *getSortTemplateDirs() { return &m_sortedTemplateDirs; }
    QStringList *getTemplateDirsAfterSort() { return &m_sortedTemplateDirs; }
    QStringList *getFrameDirs() { return &m_frameDirs; }
    QStringList *getButtonDirs() { return &m_buttonDirs; }

    //! Fills templates with the entries of a category (its .rcc packages, or its template
    //! folders when it has no package) and returns their number.
    int getTemplates(QString category, QStringList *templates);
    void sortTemplates();
    void update();

    //! The folder a category's templates are in ("Online" and the user-templates label
    //! included); empty when the category has no folder.
    static QString categoryFolder(const QString &category);

    static CDVDMenuMaterialInfo *m_pInstance;

protected:
    QString menuDir() const;
    QString templatesDir() const;
    QString framesDir() const;
    QString buttonsDir() const;
    void initMaterialsDirs();

private:
    explicit CDVDMenuMaterialInfo(QObject *parent = nullptr);
    static QStringList setEntries(const QString &folder);

    QStringList m_templateDirs;
    QStringList m_sortedTemplateDirs;
    QStringList m_frameDirs;
    QStringList m_buttonDirs;
};
