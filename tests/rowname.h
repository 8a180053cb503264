#pragma once

#include <gtest/gtest.h>

#include <string>

// Names a table row's test after the row's own `name`.
struct RowName
{
    template<class Row>
    std::string operator()(const testing::TestParamInfo<Row> &row) const
    {
        return row.param.name;
    }
};
