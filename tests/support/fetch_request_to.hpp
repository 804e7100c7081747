#pragma once
// A conditional GET's request to the address, nothing else set; the tests
// set the other fields by name.
#include <utility>

#include "host/fetch_exchange.hpp"

inline FetchRequest request_to(Text address)
{
    FetchRequest request;
    request.address = std::move(address);
    return request;
}
