# The app id made from a start address is a valid desktop id for any host: reverse-DNS, each
# element of letters, digits and underscores, none beginning with a digit.
# Run as: cmake -DBUILD_CONSTANTS=cmake/BuildConstants.cmake -P tests/app_id.cmake
include(${BUILD_CONSTANTS})
foreach(case
        "https://quorvel.kz/amp=kz.quorvel.Quorvel"
        "https://www.quorvel.kz/amp=kz.quorvel.Quorvel"
        "https://news.quorvel.kz/amp=kz.quorvel.news.News"
        "https://24-news.kz/amp=kz._24_news._24_news"
        "http://127.0.0.1:47613/amp=_1._0._0._127._127")
    string(REPLACE "=" ";" parts "${case}")
    list(GET parts 0 url)
    list(GET parts 1 expected)
    quorvel_app_id("${url}" id)
    if(NOT id STREQUAL expected)
        message(FATAL_ERROR "${url}: app id ${id}, expected ${expected}")
    endif()
    if(NOT id MATCHES "^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$")
        message(FATAL_ERROR "${url}: ${id} is no valid desktop id")
    endif()
endforeach()
message("app ids valid")
