/*
 * Turns a status value into the spelling of its enumerator through a single switch, with a fixed
 * text for values outside the enumeration.
 */
#include "platform/rx/error_status.h"

// The result is a string literal: it is never null, lives as long as the program and must not be
// freed. The text is not localised.
const wchar_t* acadErrorStatusText(Acad::ErrorStatus status) {
  // There is no default case, so a compiler that checks switches over enumerations can warn when a
  // new status has no case here. Add the case together with the enumerator.
  switch (status) {
    case Acad::eOk: return L"eOk";
    case Acad::eNotImplementedYet: return L"eNotImplementedYet";
    case Acad::eNotApplicable: return L"eNotApplicable";
    case Acad::eInvalidInput: return L"eInvalidInput";
    case Acad::eNullObjectId: return L"eNullObjectId";
    case Acad::eNullObjectPointer: return L"eNullObjectPointer";
    case Acad::eNotThatKindOfClass: return L"eNotThatKindOfClass";
    case Acad::eWrongObjectType: return L"eWrongObjectType";
    case Acad::eKeyNotFound: return L"eKeyNotFound";
    case Acad::eDuplicateKey: return L"eDuplicateKey";
    case Acad::eDuplicateRecordName: return L"eDuplicateRecordName";
    case Acad::eWasErased: return L"eWasErased";
    case Acad::ePermanentlyErased: return L"ePermanentlyErased";
    case Acad::eWasOpenForRead: return L"eWasOpenForRead";
    case Acad::eWasOpenForWrite: return L"eWasOpenForWrite";
    case Acad::eNotOpenForRead: return L"eNotOpenForRead";
    case Acad::eNotOpenForWrite: return L"eNotOpenForWrite";
    case Acad::eHadMultipleReaders: return L"eHadMultipleReaders";
    case Acad::eAtMaxReaders: return L"eAtMaxReaders";
    case Acad::eAlreadyInDb: return L"eAlreadyInDb";
    case Acad::eNotInDatabase: return L"eNotInDatabase";
    case Acad::eWrongDatabase: return L"eWrongDatabase";
    case Acad::eHandleInUse: return L"eHandleInUse";
    case Acad::eInvalidIndex: return L"eInvalidIndex";
    case Acad::eDegenerateGeometry: return L"eDegenerateGeometry";
    case Acad::eNonPlanarEntity: return L"eNonPlanarEntity";
    case Acad::eCannotScaleNonUniformly: return L"eCannotScaleNonUniformly";
    case Acad::ePointNotOnEntity: return L"ePointNotOnEntity";
    case Acad::eLockViolation: return L"eLockViolation";
    case Acad::eNoDatabase: return L"eNoDatabase";
    case Acad::eCannotBeErasedByCaller: return L"eCannotBeErasedByCaller";
    case Acad::eAlreadyInGroup: return L"eAlreadyInGroup";
    case Acad::eInvalidLayer: return L"eInvalidLayer";
    case Acad::eLoadFailed: return L"eLoadFailed";
    case Acad::eNotLoaded: return L"eNotLoaded";
    case Acad::eOutOfRange: return L"eOutOfRange";
  }
  // Reached when an integer without an enumerator was cast to the type: 35 gives eOutOfRange, but
  // 36 ends up here.
  return L"unknown status";
}
