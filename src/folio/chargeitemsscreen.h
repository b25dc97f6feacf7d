#pragma once

#include "folio/chargeitems.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

// frmChargeItems: the extras the desk may post and the payment methods it may take. Items and
// methods are retired, never deleted.
class ChargeItemsScreen : public QDialog
{
    Q_OBJECT
public:
    explicit ChargeItemsScreen(QWidget* parent = nullptr);

    void addItem(); // cmdAddItem
    void retireItem(); // cmdRetireItem
    void addMethod(); // cmdAddMethod
    void retireMethod(); // cmdRetireMethod

private:
    bool showLists();

    QTableWidget* m_items = nullptr;
    QLineEdit* m_itemName = nullptr;
    QLineEdit* m_itemAmount = nullptr;
    QCheckBox* m_itemTaxable = nullptr;
    QListWidget* m_methods = nullptr;
    QLineEdit* m_methodName = nullptr;
    QVector<ChargeItems::Item> m_shownItems; // the grid's rows, in order
};
