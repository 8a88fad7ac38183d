/*
 * Keeps cell text row by row, so a test can read back through cell() or row() what was written
 * through the ActivityGrid interface.
 */
#pragma once

#include <string>
#include <vector>

#include "activities/ActivityGrid.h"

// A grid of text cells held in vectors, growing and shrinking as a table widget does.
class TestGrid : public ActivityGrid {
public:
    int rowCount() const override { return static_cast<int>(m_cells.size()); }
    void setRowCount(int rows) override {
        // Shrinking discards text: going from 3 rows to 1 and back to 3 gives two rows of
        // m_columns empty cells.
        m_cells.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(m_columns)));
    }
    int columnCount() const override { return m_columns; }
    void setColumnCount(int columns) override {
        m_columns = columns;
        for (auto& row : m_cells) {
            row.resize(static_cast<std::size_t>(columns));
        }
    }
    void setCell(int row, int column, const std::string& text) override {
        // at() throws std::out_of_range for a cell outside the current size, so rows and columns
        // must be set first.
        m_cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column)) = text;
    }
    const std::string& cell(int row, int column) const {
        return m_cells.at(static_cast<std::size_t>(row)).at(static_cast<std::size_t>(column));
    }
    std::vector<std::string> row(int r) const { return m_cells.at(static_cast<std::size_t>(r)); }

private:
    std::vector<std::vector<std::string>> m_cells;
    int m_columns = 0;
};
