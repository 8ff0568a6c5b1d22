measure 'chmod -R / walk' 3 "$bin/chmod" -R u+w "$tree" :: "$floor" walk "$tree"
