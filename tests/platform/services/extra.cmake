target_link_libraries(${name} PRIVATE PkgConfig::HTTPLIB reelhand_services_core)
