#pragma once

#include "data/money.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;

// frmChangeRate: adds a room type with its price, changes a type's price, removes a type.
class ChangeRate : public QDialog
{
    Q_OBJECT
public:
    explicit ChangeRate(QWidget* parent = nullptr);

private:
    void chooseType();
    void saveType();
    void removeType();

    bool newTypeChosen() const;
    // The typed price, or nothing (after telling the clerk why) when it is not a number the program
    // holds exactly.
    std::optional<Money> typedPrice();
    void addNewType();
    void repriceChosenType();

    QComboBox* m_roomType = nullptr;
    QLineEdit* m_newName = nullptr;
    QLineEdit* m_price = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
};
