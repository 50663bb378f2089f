# Recorders of the outside services: conversion tracker, analytics, advertising.
target_sources(rozplatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/COutsideServices.cpp)
