name = "Extras"
extend = "events"
extend = "localisation"
