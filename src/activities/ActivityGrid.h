#pragma once

#include <string>

// A table of text cells that activity rows are written into. The table window implements it over
// its grid widget; tests use a plain vector of rows.
class ActivityGrid {
public:
    virtual ~ActivityGrid() = default;
    virtual int rowCount() const = 0;
    virtual void setRowCount(int rows) = 0;
    virtual int columnCount() const = 0;
    virtual void setColumnCount(int columns) = 0;
    virtual void setCell(int row, int column, const std::string& text) = 0;
};
